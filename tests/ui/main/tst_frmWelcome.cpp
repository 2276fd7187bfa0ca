#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/OpenedPackets.h"
#include "store/AppFolders.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "store/WindowSettings.h"
#include "ui/main/frmWelcome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using ui::WelcomeChoice;

Q_DECLARE_METATYPE(WelcomeChoice::Kind)

namespace {

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts += list->item(row)->text();
    return texts;
}

// A double click as a user makes it: the press that selects the item comes first.
void doubleClick(QListWidget* list, QListWidgetItem* item) {
    const QPoint point = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
}

// Runs action on the next modal dialog once its loop is running. A dialog the action leaves open
// is closed, so a failing check cannot hang the test.
void whenDialogOpens(QObject* context, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, action, triesLeft = 200]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->objectName() != u"frmWelcome";
        if (found || --triesLeft <= 0) {
            timer->stop();
            timer->deleteLater();
        }
        if (!found)
            return;
        action(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start(10);
}

} // namespace

class tst_frmWelcome : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openTabListsSessions();
    void newTab_data();
    void newTab();
    void choiceIsReported_data();
    void choiceIsReported();
    void checkBoxWritesSetting();
    void cancelledMailSystemReturnsToWelcome();
    void chosenMailSystemIsReported();
    void emptyListsSayHowToBegin();
    void openTabSelectsTheSessionOpenedLast();
    void packetsAlreadyOpenedAreMarked();

private:
    void select(const QString& text);
    QString sessions() const { return env_->path(u"istunnot/"_s); }
    QString downloads() const { return env_->path(u"lataukset/"_s); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<ui::frmWelcome> window_;
    test::ScriptedDialogs dialogs_;
    QListWidget* files_ = nullptr;
    QTabBar* tabs_ = nullptr;
};

void tst_frmWelcome::init() {
    dialogs_.fileRequests.clear();
    dialogs_.fileAnswers.clear();
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    settings_->save(store::settings::Sessions, sessions());
    settings_->save(store::settings::DownloadFolder, downloads());
    for (const QString& name : {u"Öljy.dks"_s, u"b.dks"_s, u"Alku.dks"_s, u"muistio.txt"_s})
        QVERIFY(test::writeFile(sessions() + name, "x"));
    for (const QString& name :
         {u"omen01.zip"_s, u"DEMO1.QWK"_s, u"vastaus.rep"_s, u"OMEN02.ARJ"_s, u"aamu.qw1"_s})
        QVERIFY(test::writeFile(downloads() + name, "x"));
}

void tst_frmWelcome::cleanup() {
    window_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

void tst_frmWelcome::select(const QString& text) {
    const QList<QListWidgetItem*> found = files_->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    files_->setCurrentItem(found.first());
}

void tst_frmWelcome::openTabListsSessions() {
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    tabs_ = window_->findChild<QTabBar*>(u"TabStrip1"_s);
    auto* check = window_->findChild<QCheckBox*>(u"chkShowWelcome"_s);
    auto* ok = window_->findChild<QPushButton*>(u"cmdOK"_s);
    auto* cancel = window_->findChild<QPushButton*>(u"cmdCancel"_s);
    auto* appName = window_->findChild<QLabel*>(u"lblAppName"_s);
    QVERIFY(files_ && tabs_ && check && ok && cancel && appName);

    QCOMPARE(window_->windowTitle(), u"Tervetuloa"_s);
    QCOMPARE(tabs_->tabText(0), u"Avaa"_s);
    QCOMPARE(tabs_->tabText(1), u"Uusi"_s);
    QCOMPARE(tabs_->currentIndex(), 0);
    QCOMPARE(appName->text(), u"rilo"_s);
    QCOMPARE(ok->text(), u"Avaa"_s);
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), u"Peruuta"_s);
    QVERIFY(check->isChecked());
    QVERIFY(!check->isVisible());
    QCOMPARE(files_->viewMode(), QListView::IconMode);
    QCOMPARE(itemTexts(files_), (QStringList{u"Alku.dks"_s, u"b.dks"_s, u"Öljy.dks"_s}));
}

void tst_frmWelcome::newTab_data() {
    QTest::addColumn<int>("bbsCount");
    QTest::addColumn<bool>("downloadFolderSet");
    QTest::addColumn<QStringList>("expected");

    const QStringList packets{u"aamu.qw1"_s, u"DEMO1.QWK"_s, u"omen01.zip"_s, u"OMEN02.ARJ"_s};
    QTest::newRow("no known system") << 0 << true << packets;
    QTest::newRow("a known system") << 1 << true << (QStringList{u"Tyhjä istunto"_s} + packets);
    QTest::newRow("no download folder") << 2 << false << QStringList{u"Tyhjä istunto"_s};
}

void tst_frmWelcome::newTab() {
    QFETCH(int, bbsCount);
    QFETCH(bool, downloadFolderSet);
    QFETCH(QStringList, expected);
    QStringList systems;
    for (int i = 0; i < bbsCount; ++i)
        systems += u"Järjestelmä %1"_s.arg(i);
    settings_->saveList(store::settings::BbsList, systems);
    if (!downloadFolderSet)
        settings_->save(store::settings::DownloadFolder, QString());

    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    tabs_ = window_->findChild<QTabBar*>(u"TabStrip1"_s);
    QTest::mouseClick(tabs_, Qt::LeftButton, {}, tabs_->tabRect(1).center());
    QCOMPARE(tabs_->currentIndex(), 1);
    QCOMPARE(itemTexts(files_), expected);

    tabs_->setCurrentIndex(0);
    QCOMPARE(files_->count(), 3);
}

void tst_frmWelcome::choiceIsReported_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<WelcomeChoice::Kind>("kind");
    QTest::addColumn<QString>("path");

    QTest::newRow("session, double click")
        << 0 << u"b.dks"_s << true << WelcomeChoice::Kind::OpenSession << u"istunnot/b.dks"_s;
    QTest::newRow("session, Avaa") << 0 << u"Öljy.dks"_s << false
                                   << WelcomeChoice::Kind::OpenSession << u"istunnot/Öljy.dks"_s;
    QTest::newRow("QWK packet, double click")
        << 1 << u"DEMO1.QWK"_s << true << WelcomeChoice::Kind::OpenPacket
        << u"lataukset/DEMO1.QWK"_s;
    QTest::newRow("OMEN packet, Avaa")
        << 1 << u"OMEN02.ARJ"_s << false << WelcomeChoice::Kind::OpenPacket
        << u"lataukset/OMEN02.ARJ"_s;
}

void tst_frmWelcome::choiceIsReported() {
    QFETCH(int, tab);
    QFETCH(QString, item);
    QFETCH(bool, byDoubleClick);
    QFETCH(WelcomeChoice::Kind, kind);
    QFETCH(QString, path);

    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    tabs_ = window_->findChild<QTabBar*>(u"TabStrip1"_s);
    tabs_->setCurrentIndex(tab);
    select(item);
    if (byDoubleClick) {
        doubleClick(files_, files_->currentItem());
    } else {
        QTest::mouseClick(window_->findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
    }

    QCOMPARE(window_->result(), int(QDialog::Accepted));
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->choice().kind, kind);
    QCOMPARE(window_->choice().path, env_->path(path));
}

void tst_frmWelcome::checkBoxWritesSetting() {
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    auto* check = window_->findChild<QCheckBox*>(u"chkShowWelcome"_s);
    check->click();
    QCOMPARE(settings_->get(store::settings::ShowWelcomeOnStartUp), u"0"_s);
    check->click();
    QCOMPARE(settings_->get(store::settings::ShowWelcomeOnStartUp), u"1"_s);
}

void tst_frmWelcome::cancelledMailSystemReturnsToWelcome() {
    settings_->saveList(store::settings::BbsList, {u"Testi BBS"_s});
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    window_->findChild<QTabBar*>(u"TabStrip1"_s)->setCurrentIndex(1);
    select(u"Tyhjä istunto"_s);

    bool asked = false;
    whenDialogOpens(this, [&](QWidget* dialog) {
        asked = dialog->objectName() == u"frmSession";
        dialog->findChild<QPushButton*>(u"cmdCancel"_s)->click();
    });
    window_->findChild<QPushButton*>(u"cmdOK"_s)->click();

    QVERIFY(asked);
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->result(), int(QDialog::Rejected));
    QCOMPARE(window_->choice().kind, WelcomeChoice::Kind::Cancelled);
    QCOMPARE(itemTexts(files_).first(), u"Tyhjä istunto"_s);
}

void tst_frmWelcome::chosenMailSystemIsReported() {
    settings_->saveList(store::settings::BbsList,
                        {u"Zeta"_s, u"Äänilinja"_s, u"alfa"_s, u"Beta"_s});
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    window_->findChild<QTabBar*>(u"TabStrip1"_s)->setCurrentIndex(1);
    select(u"Tyhjä istunto"_s);

    QString title;
    QStringList listed;
    bool stayedOpenWithoutChoice = false;
    whenDialogOpens(this, [&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(u"lstBBS"_s);
        title = dialog->windowTitle();
        listed = itemTexts(list);
        list->clearSelection();
        dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
        stayedOpenWithoutChoice = dialog->isVisible();
        doubleClick(list, list->item(2));
    });
    doubleClick(files_, files_->currentItem());

    QCOMPARE(title, u"Valitse sähköpostijärjestelmä"_s);
    QCOMPARE(listed, (QStringList{u"alfa"_s, u"Beta"_s, u"Zeta"_s, u"Äänilinja"_s}));
    QVERIFY(stayedOpenWithoutChoice);
    QCOMPARE(window_->result(), int(QDialog::Accepted));
    QCOMPARE(window_->choice().kind, WelcomeChoice::Kind::EmptySession);
    QCOMPARE(window_->choice().bbsName, u"Zeta"_s);
}

void tst_frmWelcome::emptyListsSayHowToBegin() {
    settings_->save(store::settings::Sessions, env_->path(u"tyhjä/"_s));
    settings_->save(store::settings::DownloadFolder, env_->path(u"tyhjät lataukset/"_s));
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    window_->show();
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    tabs_ = window_->findChild<QTabBar*>(u"TabStrip1"_s);
    auto* hint = window_->findChild<QLabel*>(u"lblHint"_s);
    auto* choose = window_->findChild<QPushButton*>(u"cmdChoosePacket"_s);
    auto* ok = window_->findChild<QPushButton*>(u"cmdOK"_s);
    QVERIFY(hint && choose && ok);
    for (const int tab : {0, 1}) {
        tabs_->setCurrentIndex(tab);
        QCOMPARE(files_->count(), 0);
        QVERIFY(hint->isVisible());
        QVERIFY(choose->isVisible());
        QVERIFY(!ok->isEnabled());
        QVERIFY2(hint->text().contains(u"Avaa viestipaketti lataamalla se BBS:ltä"_s),
                 qPrintable(hint->text()));
        QVERIFY2(hint->text().contains(env_->path(u"tyhjät lataukset/"_s)),
                 qPrintable(hint->text()));
    }

    // The chooser starts in the download folder; the packet chosen is the welcome's choice.
    const QString packet = env_->path(u"muualla/KAAMOS.QWK"_s);
    dialogs_.fileAnswers = {packet};
    choose->click();
    QCOMPARE(dialogs_.fileRequests.size(), 1);
    QCOMPARE(dialogs_.fileRequests.first().folder, env_->path(u"tyhjät lataukset/"_s));
    QCOMPARE(window_->result(), int(QDialog::Accepted));
    QCOMPARE(window_->choice().kind, WelcomeChoice::Kind::OpenPacket);
    QCOMPARE(window_->choice().path, packet);
}

void tst_frmWelcome::openTabSelectsTheSessionOpenedLast() {
    settings_->save(store::settings::LastSession, sessions() + u"b.dks"_s);
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    QCOMPARE(files_->currentItem()->text(), u"b.dks"_s);
    QVERIFY(!window_->findChild<QLabel*>(u"lblHint"_s)->isVisibleTo(window_.get()));

    // Before any session was opened the first one is selected.
    settings_->save(store::settings::LastSession, QString());
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    QCOMPARE(window_->findChild<QListWidget*>(u"lvwFiles"_s)->currentItem()->text(), u"Alku.dks"_s);
}

void tst_frmWelcome::packetsAlreadyOpenedAreMarked() {
    importer::OpenedPackets::remember(*settings_, QFileInfo(downloads() + u"DEMO1.QWK"_s));
    // A packet of the same name fetched anew is another packet.
    importer::OpenedPackets::remember(*settings_, QFileInfo(downloads() + u"aamu.qw1"_s));
    QVERIFY(test::writeFile(downloads() + u"aamu.qw1"_s, "uusi, pidempi paketti"));
    window_ = std::make_unique<ui::frmWelcome>(*folders_, *settings_, dialogs_);
    files_ = window_->findChild<QListWidget*>(u"lvwFiles"_s);
    window_->findChild<QTabBar*>(u"TabStrip1"_s)->setCurrentIndex(1);
    const QListWidgetItem* opened = files_->findItems(u"DEMO1.QWK"_s, Qt::MatchExactly).value(0);
    const QListWidgetItem* fresh = files_->findItems(u"aamu.qw1"_s, Qt::MatchExactly).value(0);
    QVERIFY(opened && fresh);
    QVERIFY(opened->font().italic());
    QCOMPARE(opened->toolTip(), u"Tämä viestipaketti on jo avattu."_s);
    QVERIFY(!fresh->font().italic());
    QVERIFY(fresh->toolTip().isEmpty());
}

QTEST_MAIN(tst_frmWelcome)
#include "tst_frmWelcome.moc"
