// What a new user meets first, on a 1280 × 800 screen: window sizes without a stored placement,
// the program's own name in the Help menus and Qt's standard buttons in Finnish.

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "session/OpenSession.h"
#include "store/AppFolders.h"
#include "store/QtTranslations.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/editor/frmEditor.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/frmViewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
namespace settings = store::settings;
using settings::Placement;
using settings::Window;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

const QSize kScreen(1280, 800);

} // namespace

class tst_FirstStart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainWindowFillsMostOfTheScreen();
    void storedMainPlacementWins_data();
    void storedMainPlacementWins();
    void messageWindowsShowEightyColumns();
    void helpMenusNameRilo();
    void qtTextsAreFinnish();

private:
    std::unique_ptr<ui::frmMain> startMainWindow();
    QString makeSession();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
};

void tst_FirstStart::init() {
    QCOMPARE(QApplication::primaryScreen()->availableGeometry().size(), kScreen);
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    // Keeps the first-start settings dialog and the welcome window away.
    settings_->save(settings::DownloadFolder, env_->path(u"down/"_s));
    settings_->save(settings::ShowWelcomeOnStartUp, 0);
}

void tst_FirstStart::cleanup() {
    settings_.reset();
    folders_.reset();
    env_.reset();
}

std::unique_ptr<ui::frmMain> tst_FirstStart::startMainWindow() {
    auto window = std::make_unique<ui::frmMain>(
        ui::MainWindowServices{*folders_, *settings_, dialogs_, runner_, clock_});
    window->startUp();
    return window;
}

QString tst_FirstStart::makeSession() {
    const QString path = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    store::SessionRecord record;
    record.bbsName = u"Testi BBS"_s;
    db.saveSession(record);
    return path;
}

void tst_FirstStart::mainWindowFillsMostOfTheScreen() {
    const auto window = startMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->isMaximized());
    const QRect shown = window->geometry();
    QVERIFY2(shown.width() >= kScreen.width() * 7 / 10, qPrintable(QString::number(shown.width())));
    QVERIFY2(shown.height() >= kScreen.height() * 7 / 10,
             qPrintable(QString::number(shown.height())));
    QVERIFY((shown.center() - QPoint(640, 400)).manhattanLength() <= 4);

    // Closing stores what is shown, so the next start opens the same.
    window->close();
    QCOMPARE(settings_->getInt(settings::placement(Window::Main, Placement::WindowState)), 0);
    QVERIFY(settings_->getInt(settings::placement(Window::Main, Placement::Width)) >= 10000);
}

void tst_FirstStart::storedMainPlacementWins_data() {
    QTest::addColumn<QStringList>("stored"); // key=value under "Custom Settings"
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximised");
    // 1440 twips are one inch, 96 pixels on this screen.
    QTest::newRow("normal") << QStringList{u"MainLeft=1440"_s, u"MainTop=720"_s,
                                           u"MainWidth=7200"_s, u"MainHeight=5760"_s,
                                           u"MainWindowState=0"_s}
                            << QRect(96, 48, 480, 384) << false;
    QTest::newRow("only the width")
        << QStringList{u"MainWidth=7200"_s} << QRect(66, 66, 480, 433) << true;
    // A maximised window stores only its state; its normal placement is the first-start one.
    QTest::newRow("maximised") << QStringList{u"MainWindowState=2"_s} << QRect(160, 100, 960, 600)
                               << true;
}

void tst_FirstStart::storedMainPlacementWins() {
    QFETCH(QStringList, stored);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximised);
    for (const QString& pair : stored) {
        settings_->save(settings::section::CustomSettings, pair.section(u'=', 0, 0),
                        pair.section(u'=', 1));
    }
    const auto window = startMainWindow();
    QCOMPARE(window->isMaximized(), maximised);
    QCOMPARE(window->normalGeometry(), geometry);
}

void tst_FirstStart::messageWindowsShowEightyColumns() {
    const QString path = makeSession();
    session::OpenSession session(path);
    compose::FormatCodeExpander expander(*settings_, clock_, [] { return 0.0; });
    ui::frmViewer viewer(ui::ViewerServices{session, *settings_, dialogs_});
    auto* editor = new ui::frmEditor(ui::EditorServices{
        session, *settings_, dialogs_, nullptr, clock_, expander, [] {}, {}, {}, {}});
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::unique_ptr<ui::frmEditor> editorOwner(editor);

    for (QMainWindow* window :
         {static_cast<QMainWindow*>(&viewer), static_cast<QMainWindow*>(editor)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto* body = window->findChild<QPlainTextEdit*>(u"txtBody"_s);
        QVERIFY(body);
        const int columns = body->viewport()->width() / body->fontMetrics().averageCharWidth();
        QVERIFY2(columns >= 80 && columns <= 90, qPrintable(QString::number(columns)));
        QVERIFY2(qAbs(window->height() - kScreen.height() * 6 / 10) <= 4,
                 qPrintable(QString::number(window->height())));
        QVERIFY((window->geometry().center() - QPoint(640, 400)).manhattanLength() <= 4);
    }
}

void tst_FirstStart::helpMenusNameRilo() {
    const auto main = startMainWindow();
    session::OpenSession session(makeSession());
    compose::FormatCodeExpander expander(*settings_, clock_, [] { return 0.0; });
    ui::frmViewer viewer(ui::ViewerServices{session, *settings_, dialogs_});
    ui::frmEditor editor(ui::EditorServices{
        session, *settings_, dialogs_, nullptr, clock_, expander, [] {}, {}, {}, {}});
    for (const QWidget* window :
         {static_cast<const QWidget*>(main.get()), static_cast<const QWidget*>(&viewer),
          static_cast<const QWidget*>(&editor)}) {
        const auto* about = window->findChild<QAction*>(u"mnuHelpAbout"_s);
        QVERIFY(about);
        QCOMPARE(about->text(), u"&Tietoja rilosta..."_s);
    }
}

void tst_FirstStart::qtTextsAreFinnish() {
    QVERIFY(store::installQtTranslations(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, u"rilo"_s, u"Tallennetaanko?"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    const auto caption = [&](QMessageBox::StandardButton which) {
        return box.button(which)->text().remove(u'&');
    };
    QCOMPARE(caption(QMessageBox::Yes), u"Kyllä"_s);
    QCOMPARE(caption(QMessageBox::No), u"Ei"_s);
    QCOMPARE(caption(QMessageBox::Cancel), u"Peruuta"_s);
    // The file dialog's type column.
    QCOMPARE(QFileIconProvider().type(QFileInfo(env_->root())), u"Kansio"_s);
}

int main(int argc, char* argv[]) {
    // The offscreen platform with one 1280 × 800 screen at 96 DPI.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RILO_TEST_DATA_DIR "/screen-1280x800.json");
    QApplication app(argc, argv);
    tst_FirstStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FirstStart.moc"
