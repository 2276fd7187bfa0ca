/*
 * Runs one mail round for a window: settles which mail system to call, shows a window-modal
 * progress window and returns what FetchRound::run makes of the job, with the job, the progress
 * window and the keychain store all living on this function's stack.
 */
#include "FetchMailWindow.h"

#include "frmMain.h"
#include "frmProgress.h"
#include "store/SettingsCatalog.h"
#include "transfer/KeychainSecretStore.h"
#include "transfer/MailTransfer.h"

#include <QInputDialog>

namespace rilo::ui {

transfer::FetchRound::Outcome fetchMailFromWindow(QWidget* parent, MainWindowServices& services,
                                                  const std::optional<QString>& openSystem) {
    const std::optional<QString> system = transfer::FetchRound::systemToFetch(
        openSystem, services.settings.readList(store::settings::BbsList), services.dialogs,
        [parent, &services](const QStringList& known) -> std::optional<QString> {
            if (services.chooseMailSystem)
                return services.chooseMailSystem(parent, known);
            bool ok = false;
            const QString chosen =
                QInputDialog::getItem(parent, QStringLiteral("Hae ja lähetä posti"),
                                      QStringLiteral("Postijärjestelmä:"), known, 0, false, &ok);
            // A cancelled dialog becomes nullopt, not an empty name, so it can be told from a
            // choice.
            return ok ? std::optional<QString>(chosen) : std::nullopt;
        });
    if (!system)
        return {};
    transfer::KeychainSecretStore keychain;
    // The keychain steps in when the services bring no store; it is declared before the job that
    // takes the reference, so it is destroyed after it.
    transfer::SecretStore& secrets = services.secrets ? *services.secrets : keychain;
    frmProgress progress(parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    transfer::MailTransfer job(*system, services.folders, services.settings, services.dialogs,
                               progress, secrets, services.clock);
    return transfer::FetchRound::run(job, services.dialogs, [&progress] { progress.close(); });
}

} // namespace rilo::ui
