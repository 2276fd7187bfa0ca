#include "frmWelcome.h"

#include "frmSession.h"
#include "frmSplash.h"
#include "import/OpenedPackets.h"
#include "import/PacketFiles.h"
#include "store/AppFolders.h"
#include "store/Dialogs.h"
#include "store/FinnishText.h"
#include "store/SettingsCatalog.h"
#include "store/WindowSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

const QString kEmptySessionText = QStringLiteral("Tyhjä istunto");

QIcon sessionIcon(const QStyle* style) {
    return QIcon::fromTheme(QStringLiteral("text-x-generic"),
                            style->standardIcon(QStyle::SP_FileDialogDetailedView));
}

QIcon packetIcon(const QStyle* style) {
    return QIcon::fromTheme(QStringLiteral("package-x-generic"),
                            style->standardIcon(QStyle::SP_DriveFDIcon));
}

QWidget* headerBand(QWidget* parent) {
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("picHeader"));
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);

    auto* name = new QLabel(band);
    name->setObjectName(QStringLiteral("lblAppName"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto* maker = new QLabel(frmSplash::makerName(), band);
    maker->setObjectName(QStringLiteral("lblManufacturer"));
    auto* image = new QLabel(band);
    image->setObjectName(QStringLiteral("picLogo"));
    image->setPixmap(band->style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(maker);
    auto* layout = new QHBoxLayout(band);
    layout->addLayout(texts, 1);
    layout->addWidget(image);
    return band;
}

} // namespace

frmWelcome::frmWelcome(const store::AppFolders& folders, store::SettingsStore& settings,
                       store::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , folders_(folders)
    , settings_(settings)
    , dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Tervetuloa"));

    QWidget* header = headerBand(this);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->addTab(QStringLiteral("Avaa"));
    tabs_->addTab(QStringLiteral("Uusi"));

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("lvwFiles"));
    files_->setViewMode(QListView::IconMode);
    files_->setIconSize(QSize(32, 32));
    files_->setGridSize(QSize(112, 72));
    files_->setMovement(QListView::Static);
    files_->setResizeMode(QListView::Adjust);
    files_->setWordWrap(true);
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    files_->setMinimumSize(460, 240);

    showOnStartUp_ = new QCheckBox(QStringLiteral("Näytä tämä ikkuna käynnistettäessä"), this);
    showOnStartUp_->setObjectName(QStringLiteral("chkShowWelcome"));
    showOnStartUp_->setChecked(true);
    showOnStartUp_->setVisible(false);

    // Shown while the list is empty: what to do first, and where.
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("lblHint"));
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    hint_->setMaximumWidth(460);
    choosePacket_ = new QPushButton(QStringLiteral("&Valitse viestipaketti..."), this);
    choosePacket_->setObjectName(QStringLiteral("cmdChoosePacket"));

    auto* ok = new QPushButton(QStringLiteral("Avaa"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok_ = ok;
    auto* cancel = new QPushButton(QStringLiteral("Peruuta"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showOnStartUp_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 0, 9, 9);
    body->setSpacing(0);
    body->addWidget(tabs_);
    body->addWidget(files_);
    body->addSpacing(9);
    body->addWidget(hint_);
    auto* chooseRow = new QHBoxLayout;
    chooseRow->addWidget(choosePacket_);
    chooseRow->addStretch();
    body->addLayout(chooseRow);
    body->addSpacing(9);
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tabs_, &QTabBar::currentChanged, this, &frmWelcome::fillList);
    connect(files_, &QListWidget::itemDoubleClicked, this, &frmWelcome::openSelected);
    connect(ok, &QPushButton::clicked, this, &frmWelcome::openSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(choosePacket_, &QPushButton::clicked, this, &frmWelcome::choosePacket);
    connect(showOnStartUp_, &QCheckBox::clicked, this, [this](bool checked) {
        settings_.save(store::settings::ShowWelcomeOnStartUp, checked ? 1 : 0);
    });

    header->findChild<QLabel*>(QStringLiteral("lblAppName"))->setText(QStringLiteral("rilo"));
    fillList();
    // Before the first session there is nothing to reopen: the packets are the place to start.
    if (files_->count() == 0) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(NewTab);
        fillList();
        if (files_->count() == 0) {
            tabs_->setCurrentIndex(OpenTab);
            fillList();
        }
    }

    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString frmWelcome::sessionsFolder() const {
    const QString folder = settings_.get(store::settings::Sessions);
    return folder.isEmpty() ? folders_.firstStartSessionsFolder()
                            : store::AppFolders::withTrailingSlash(folder);
}

QString frmWelcome::downloadFolder() const {
    return store::AppFolders::withTrailingSlash(settings_.get(store::settings::DownloadFolder));
}

void frmWelcome::addFiles(const QString& folder, const QString& pattern, WelcomeChoice::Kind kind) {
    // An unset folder lists nothing, rather than whatever the current folder holds.
    if (folder.isEmpty())
        return;
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return store::compareFinnish(a, b) < 0; });
    const QIcon icon =
        kind == WelcomeChoice::Kind::OpenPacket ? packetIcon(style()) : sessionIcon(style());
    for (const QString& name : std::as_const(names)) {
        const QString path = folder + name;
        // A name that fits both packet patterns is listed once.
        if (!files_->findItems(name, Qt::MatchExactly).isEmpty())
            continue;
        auto* item = new QListWidgetItem(icon, name, files_);
        item->setData(kPathRole, path);
        item->setData(kKindRole, static_cast<int>(kind));
        if (kind == WelcomeChoice::Kind::OpenPacket &&
            importer::OpenedPackets::contains(settings_, QFileInfo(path))) {
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(QStringLiteral("Tämä viestipaketti on jo avattu."));
        }
    }
}

void frmWelcome::fillList() {
    files_->clear();
    int current = 0;
    if (tabs_->currentIndex() == OpenTab) {
        addFiles(sessionsFolder(), QStringLiteral("*.dks"), WelcomeChoice::Kind::OpenSession);
        const QString last = settings_.get(store::settings::LastSession);
        for (int row = 0; row < files_->count() && !last.isEmpty(); ++row) {
            if (QFileInfo(files_->item(row)->data(kPathRole).toString()) == QFileInfo(last))
                current = row;
        }
    } else {
        if (settings_.getInt(store::settings::section::Bbs, store::settings::BbsList.countKey, 0) >
            0) {
            auto* item = new QListWidgetItem(sessionIcon(style()), kEmptySessionText, files_);
            item->setData(kKindRole, static_cast<int>(WelcomeChoice::Kind::EmptySession));
        }
        const QString folder = downloadFolder();
        addFiles(folder, QStringLiteral("*.qw*"), WelcomeChoice::Kind::OpenPacket);
        addFiles(folder, QStringLiteral("omen??.*"), WelcomeChoice::Kind::OpenPacket);
    }
    if (files_->count() > 0)
        files_->setCurrentRow(current);
    showHint();
}

void frmWelcome::showHint() {
    const bool empty = files_->count() == 0;
    ok_->setEnabled(!empty);
    hint_->setVisible(empty);
    choosePacket_->setVisible(empty);
    if (!empty)
        return;
    const QString folder = downloadFolder();
    const QString where =
        folder.isEmpty()
            ? QStringLiteral("Latauskansiota ei ole vielä valittu asetuksissa.")
            : QStringLiteral("Latauskansio on %1.").arg(QDir::toNativeSeparators(folder));
    const QString first = tabs_->currentIndex() == OpenTab
                              ? QStringLiteral("Tallennettuja istuntoja ei vielä ole. ")
                              : QStringLiteral("Latauskansiossa ei ole viestipaketteja. ");
    hint_->setText(first +
                   QStringLiteral("Avaa viestipaketti lataamalla se BBS:ltä päätteellä tai "
                                  "FTP:llä latauskansioon, niin se näkyy välilehdellä Uusi, tai "
                                  "valitse paketti itse. ") +
                   where);
}

void frmWelcome::choosePacket() {
    const std::optional<QString> file =
        dialogs_.ownedBy(this)->openFileName(importer::packetFileRequest(downloadFolder()));
    if (!file)
        return;
    choice_ = WelcomeChoice{WelcomeChoice::Kind::OpenPacket, *file, QString()};
    accept();
}

void frmWelcome::openSelected() {
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    if (selected.isEmpty())
        return;
    const QListWidgetItem* item = selected.first();
    const auto kind = static_cast<WelcomeChoice::Kind>(item->data(kKindRole).toInt());
    if (kind == WelcomeChoice::Kind::EmptySession) {
        chooseMailSystem();
        return;
    }
    choice_ = WelcomeChoice{kind, item->data(kPathRole).toString(), QString()};
    accept();
}

void frmWelcome::chooseMailSystem() {
    // The welcome window stays on screen beneath the question: hiding a dialog would end the
    // modal loop its owner runs it in.
    frmSession dialog(settings_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choice_ = WelcomeChoice{WelcomeChoice::Kind::EmptySession, QString(), dialog.selectedSystem()};
    accept();
}

} // namespace rilo::ui
