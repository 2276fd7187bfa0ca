/*
 * Edits the FTP account and character set of each known mail system through one shared set of
 * boxes, along with the transfer options common to them all. load() reads everything into maps
 * keyed by system name, and shown_ names the system whose values are in the boxes. Picking another
 * system, or saving, first copies the boxes back into the maps through keepShown(). Edits to
 * several systems thus wait in memory, and nothing reaches the settings store before save().
 */
#include "SettingsConnectionPage.h"

#include "store/QwkCharset.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace rilo::ui {

SettingsConnectionPage::SettingsConnectionPage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(QStringLiteral("Postijärjestelmä ja FTP-yhteys"), this);
    auto* form = new QFormLayout(frame);
    system_ = new QComboBox(frame);
    system_->setObjectName(QStringLiteral("comSystem"));
    form->addRow(QStringLiteral("Postijärjestelmä:"), system_);

    systemFields_ = new QWidget(frame);
    auto* fields = new QFormLayout(systemFields_);
    fields->setContentsMargins(0, 0, 0, 0);
    // Adds a labelled text box as the next row, so the order of the calls, mixed with the addRow()
    // calls between them, is the order on the page.
    auto line = [&](const char* name, const QString& label) {
        auto* box = new QLineEdit(systemFields_);
        box->setObjectName(QLatin1String(name));
        fields->addRow(label, box);
        return box;
    };
    // The same choice as in the session properties: it applies to the system's next packet
    // and its replies, the open session's too.
    charset_ = new QComboBox(systemFields_);
    charset_->setObjectName(QStringLiteral("comCharset"));
    // Each entry carries its set's code as item data, and keepShown() and showSystem() go by that,
    // not by position. Entries can be reordered without changing what is stored.
    charset_->addItem(QStringLiteral("IBM"), store::charset::Ibm);
    charset_->addItem(QStringLiteral("ISO Latin-1"), store::charset::Latin1);
    charset_->addItem(QStringLiteral("UTF-8"), store::charset::Utf8);
    charset_->setToolTip(QStringLiteral(
        "Merkistö, jolla QWK-järjestelmä kirjoittaa nimet ja viestit. Se koskee seuraavaa "
        "pakettia ja vastauksia, myös avoimen istunnon vastauksia; avoimen istunnon voi lukea "
        "uudelleen valitulla merkistöllä."));
    fields->addRow(QStringLiteral("Merkistö (QWK):"), charset_);
    host_ = line("txtFtpHost", QStringLiteral("Palvelin:"));
    port_ = new QSpinBox(systemFields_);
    port_->setObjectName(QStringLiteral("txtFtpPort"));
    // The spin box clamps what it is given: a stored port of 0 would show as 1, and keepShown()
    // would then put 1 into the account.
    port_->setRange(1, 65535);
    fields->addRow(QStringLiteral("Portti:"), port_);
    user_ = line("txtFtpUser", QStringLiteral("Käyttäjätunnus:"));
    packet_ = line("txtFtpPacket", QStringLiteral("Viestipaketti palvelimella:"));
    reply_ = line("txtFtpReply", QStringLiteral("Vastauspaketti palvelimella:"));
    tls_ = new QComboBox(systemFields_);
    tls_->setObjectName(QStringLiteral("comFtpTls"));
    // The position in this list is cast to transfer::TlsMode and back, so the entries must follow
    // the order of that enum.
    tls_->addItems({QStringLiteral("käytä, jos palvelin tarjoaa"), QStringLiteral("vaadi"),
                    QStringLiteral("älä käytä")});
    fields->addRow(QStringLiteral("Salaus (TLS):"), tls_);
    passive_ = new QCheckBox(QStringLiteral("Passiivinen tila"), systemFields_);
    passive_->setObjectName(QStringLiteral("chkFtpPassive"));
    fields->addRow(QString(), passive_);
    remember_ = new QCheckBox(QStringLiteral("Muista salasana"), systemFields_);
    remember_->setObjectName(QStringLiteral("chkFtpRemember"));
    remember_->setToolTip(QStringLiteral("Salasana säilytetään työpöydän avainnipussa, ei "
                                         "asetustiedostossa."));
    fields->addRow(QString(), remember_);
    form->addRow(systemFields_);
    layout->addWidget(frame);

    auto* shared = new QGroupBox(QStringLiteral("Siirrot"), this);
    auto* sharedForm = new QFormLayout(shared);
    timeout_ = new QSpinBox(shared);
    timeout_->setObjectName(QStringLiteral("txtFtpTimeout"));
    // A stored timeout outside these limits is clamped on loading, and save() writes the clamped
    // value: 2 seconds would become 5.
    timeout_->setRange(5, 3600);
    timeout_->setSuffix(QStringLiteral(" s"));
    sharedForm->addRow(QStringLiteral("Aikakatkaisu ilman dataa:"), timeout_);
    keepSent_ = new QCheckBox(QStringLiteral("Säilytä lähetetyt vastauspaketit kansiossa "
                                             "\"Lähetetyt paketit\""),
                              shared);
    keepSent_->setObjectName(QStringLiteral("chkKeepSent"));
    sharedForm->addRow(keepSent_);
    layout->addWidget(shared);
    layout->addStretch();

    // Connected last, when all the boxes that showSystem() fills exist.
    connect(system_, &QComboBox::currentIndexChanged, this, &SettingsConnectionPage::showSystem);
}

void SettingsConnectionPage::load(const store::SettingsStore& settings,
                                  const QString& currentBbsName) {
    const QStringList known = settings.readList(store::settings::BbsList);
    for (const QString& name : known) {
        accounts_.insert(name, transfer::FtpAccount::load(settings, name));
        // Only QWK systems get an entry in charsets_. Its presence later decides whether the set
        // can be chosen, kept and saved.
        if (settings.getInt(store::settings::bbsSetting(name, store::settings::bbs::Format)) ==
            store::packetformat::Qwk) {
            const int charset = store::qwkcharset::normalized(
                settings.getInt(store::settings::bbsSetting(name, store::settings::bbs::Charset)));
            // Both maps start from the same normalized value, so normalizing alone doesn't count
            // as a change in save(). The stored value is left alone until the user picks another
            // set.
            charsets_.insert(name, charset);
            storedCharsets_.insert(name, charset);
        }
    }
    const transfer::TransferOptions options = transfer::TransferOptions::load(settings);
    timeout_->setValue(options.timeoutSeconds);
    keepSent_->setChecked(options.keepSentPackets);
    {
        // Adding the first item to an empty combo box makes it current and would emit the signal.
        // Blocked here and below, it leaves the one showSystem() call at the end to fill the
        // boxes.
        const QSignalBlocker block(system_);
        system_->addItems(known);
    }
    systemFields_->setEnabled(!known.isEmpty());
    system_->setEnabled(!known.isEmpty());
    // indexOf() gives -1 for a system not in the list, and the first one is then shown.
    const int current = std::max<int>(static_cast<int>(known.indexOf(currentBbsName)), 0);
    {
        const QSignalBlocker block(system_);
        system_->setCurrentIndex(current);
    }
    // Called directly because the signal was blocked, and because index 0 is often current
    // already, in which case no signal would come anyway. With no known systems the name is empty
    // and the disabled boxes show default values.
    showSystem(current);
}

void SettingsConnectionPage::keepShown() {
    // Nothing is shown before the first showSystem() call. The check also stops operator[] below
    // from adding an account for an unknown name.
    if (shown_.isEmpty() || !accounts_.contains(shown_))
        return;
    // Changed in place, so that whatever the account holds without a box here survives. Host and
    // packet names lose surrounding spaces; the user name is kept exactly as typed.
    transfer::FtpAccount& account = accounts_[shown_];
    account.host = host_->text().trimmed();
    account.port = port_->value();
    account.user = user_->text();
    account.packetName = packet_->text().trimmed();
    account.replyName = reply_->text().trimmed();
    account.tls = static_cast<transfer::TlsMode>(tls_->currentIndex());
    account.passive = passive_->isChecked();
    account.rememberPassword = remember_->isChecked();
    // For a system without an entry the box shows a mere placeholder, and storing it would create
    // an entry that save() could write out.
    if (charsets_.contains(shown_))
        charsets_[shown_] = charset_->currentData().toInt();
}

void SettingsConnectionPage::showSystem(int index) {
    // Must come first: the combo box has already moved on, but the boxes and shown_ still belong
    // to the previous system. Filling the boxes before this would lose its edits.
    keepShown();
    const QString name = system_->itemText(index);
    shown_ = accounts_.contains(name) ? name : QString();
    // value() returns a default account for an unknown name without adding it to the map, as
    // operator[] would.
    const transfer::FtpAccount account = accounts_.value(name);
    host_->setText(account.host);
    port_->setValue(account.port);
    user_->setText(account.user);
    packet_->setText(account.packetName);
    reply_->setText(account.replyName);
    tls_->setCurrentIndex(static_cast<int>(account.tls));
    passive_->setChecked(account.passive);
    remember_->setChecked(account.rememberPassword);
    // An OMEN system's set is chosen in its session's properties.
    charset_->setEnabled(charsets_.contains(name));
    // findData() gives -1 for a set not offered here, and the first entry is shown instead.
    charset_->setCurrentIndex(std::max(0, charset_->findData(charsets_.value(name))));
}

void SettingsConnectionPage::save(store::SettingsStore& settings) {
    // The edits of the system on show exist only in the boxes until this call.
    keepShown();
    for (const transfer::FtpAccount& account : std::as_const(accounts_))
        account.save(settings);
    for (auto it = charsets_.cbegin(); it != charsets_.cend(); ++it) {
        // Accounts are all written, but a set only when it differs from the one loaded. If system
        // A went from IBM to UTF-8 and B was left alone, only A's setting is saved.
        if (storedCharsets_.value(it.key()) != it.value())
            settings.save(store::settings::bbsSetting(it.key(), store::settings::bbs::Charset),
                          it.value());
    }
    transfer::TransferOptions options;
    options.timeoutSeconds = timeout_->value();
    options.keepSentPackets = keepSent_->isChecked();
    options.save(settings);
}

} // namespace rilo::ui
