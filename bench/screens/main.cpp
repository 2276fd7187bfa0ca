// rilo-screens SESSION OUTDIR: opens a session in the real main window, shows its first area
// with unread mail as threads with the reading pane, and saves pictures of the window for the
// documentation. Run it on a display of its own (xvfb-run) with a scratch RILO_HOME.
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/main/MainActions.h"
#include "ui/main/frmMain.h"
#include "ui/shared/IconTheme.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QTreeView>

#include <cstdio>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Nothing here asks the user: every question is answered No, every file request cancelled.
class NoDialogs : public store::Dialogs {
public:
    void message(const QString& text, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    Answer ask(const QString&, Icon, bool) override { return Answer::No; }
    std::optional<QString> saveFileName(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileRequest&) override { return std::nullopt; }
};

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

bool save(QWidget& window, const QString& path) {
    settle();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "kirjoitettu" : "EI KIRJOITETTU", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"rilo"_s);
    // The toolbar as the program shows it, with the desktop's icons.
    ui::installIconFallback();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "Käyttö: rilo-screens ISTUNTO.dks KANSIO\n");
        return 2;
    }
    const QString out = arguments.at(2) + u'/';

    store::AppFolders folders;
    folders.ensureExists();
    store::SettingsStore settings(folders.settingsFile());
    settings.save(store::settings::ShowThreads, u"1"_s);
    NoDialogs dialogs;
    store::QtProcessRunner runner;
    store::SystemClock clock;
    ui::MainWindowServices services{folders, settings, dialogs, runner, clock};
    services.showSettings = [](QWidget*) {};
    services.showWelcome = [](ui::frmMain&) {};
    services.markReadDelay = 0;
    ui::frmMain window(services);
    window.resize(1280, 800);
    window.show();
    window.startUp(QString());
    window.resize(1280, 800);
    if (!window.openSession(arguments.at(1)))
        return 1;
    settle();

    // The first thread with answers, opened, its second message shown in the pane.
    QTreeView* list = window.messageList();
    QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex root = model->index(row, 0);
        if (model->rowCount(root) > 0) {
            list->expand(root);
            list->setCurrentIndex(model->index(0, 0, root));
            list->scrollTo(root, QAbstractItemView::PositionAtTop);
            break;
        }
    }
    bool ok = save(window, out + u"main-window-threads-reading-pane.png"_s);

    window.actions().mnuViewPaneBeside->trigger();
    ok = save(window, out + u"reading-pane-beside.png"_s) && ok;
    window.actions().mnuViewPaneBeside->trigger();

    window.actions().mnuViewQuickFilter->trigger();
    if (auto* filter = window.findChild<QLineEdit*>(u"txtFilter"_s))
        filter->setText(u"salminen"_s);
    ok = save(window, out + u"quick-filter.png"_s) && ok;
    return ok ? 0 : 1;
}
