// Opening a packet while a session is open: the next packet of the same system replaces the
// session file, so the window must let go of the old one first; a packet that fails brings back
// the session shown before; and a session file that vanishes under the window is reported, not
// fatal.

#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/Database.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageListModel.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Pins the window's idea of now to one moment, so nothing the window derives from today can change
// with the day the test runs.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

} // namespace

class tst_OpenPacketOverSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nextPacketOfTheSameSystemReplacesTheOpenSession();
    void failedPacketBringsBackTheSessionShownBefore();
    void vanishedSessionFileIsReportedOnMarking();

private:
    std::unique_ptr<ui::frmMain> makeWindow();
    // A packet of the system QWKBBS with count messages in its one area.
    QString writePacket(const QString& name, int count);
    // Shows the area and selects its first row.
    void selectFirstRowOfTheArea();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    // The window is built from this object, so it is a member here and outlives window_, which
    // cleanup() destroys while the clock still exists.
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> window_;
};

// Rebuilds the whole surroundings before each test function, from the environment up: the folders
// must exist before the settings file is opened in them, and both must stand before makeWindow()
// passes them on.
void tst_OpenPacketOverSession::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    // Qt Test runs the test functions on one object, so messages recorded by an earlier test would
    // still be here. A fresh object makes the counts below, such as exactly one message, belong to
    // the current test.
    dialogs_ = test::ScriptedDialogs();
    window_ = makeWindow();
    window_->show();
}

void tst_OpenPacketOverSession::cleanup() {
    // The window goes first because it was built from *settings_ and *folders_; the rest follows
    // in the reverse of the order init() made it.
    window_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

std::unique_ptr<ui::frmMain> tst_OpenPacketOverSession::makeWindow() {
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    // Both callbacks do nothing, so neither a settings nor a welcome dialog can stand in the way
    // of the packet steps.
    services.showSettings = [](QWidget*) {};
    services.showWelcome = [](ui::frmMain&) {};
    return std::make_unique<ui::frmMain>(services);
}

// Returns the full path, or an empty string when the zip cannot be written. With count 2 the
// packet holds messages 1 and 2, "Viesti 1" and "Viesti 2". The system id stays QWKBBS whatever
// the file name, and that is what makes two packets belong to one system.
QString tst_OpenPacketOverSession::writePacket(const QString& name, int count) {
    const QString download = env_->path(u"download/"_s);
    QDir().mkpath(download);
    QList<test::QwkMessage> messages;
    for (int i = 1; i <= count; ++i) {
        test::QwkMessage m;
        m.number = QByteArray::number(i);
        m.subject = "Viesti " + QByteArray::number(i);
        messages.append(m);
    }
    const QString path = download + name;
    const QByteArray control =
        test::qwkControlDat("Qwk BBS", "QWKBBS", "MATTI", {{1, "Yleinen"}}, count);
    if (!test::writeZip(path, {{u"CONTROL.DAT"_s, control},
                               {u"MESSAGES.DAT"_s, test::qwkMessagesDat(messages)}}))
        return QString();
    return path;
}

void tst_OpenPacketOverSession::selectFirstRowOfTheArea() {
    QTreeWidgetItem* area = ui::findNode(window_->folderTree(), u"area"_s);
    QVERIFY(area);
    window_->FolderClick(area);
    QVERIFY(window_->listModel()->rowCount() > 0);
    // The row becomes both current and selected. Making it current without the selection flags
    // would leave a command that works on selected rows with nothing to do.
    window_->messageList()->selectionModel()->setCurrentIndex(window_->listModel()->index(0, 0),
                                                              QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
}

void tst_OpenPacketOverSession::nextPacketOfTheSameSystemReplacesTheOpenSession() {
    QVERIFY(window_->openPacket(writePacket(u"QWKBBS.QWK"_s, 2)));
    // The path is kept as a string because the next openPacket() replaces the open session, after
    // which the old one cannot be asked.
    const QString sessionPath = window_->openSession()->path();
    selectFirstRowOfTheArea();

    // Another file name with the same system id: the session path must stay the same, while the
    // row count going from 2 to 3 shows that the contents were replaced.
    QVERIFY(window_->openPacket(writePacket(u"QWKBBS.QW1"_s, 3)));
    QCOMPARE(window_->openSession()->path(), sessionPath);
    selectFirstRowOfTheArea();
    QCOMPARE(window_->listModel()->rowCount(), 3);
    // The key is noted before the command runs, so the record can be looked up in the database
    // itself instead of trusting what the list shows.
    const qint64 key = window_->listModel()->key(0);
    // The window writes to the new file: before, SQLite refused every change here.
    window_->actions().mnuEditMarkRead->trigger();
    QVERIFY(dialogs_.messages.isEmpty());
    const auto marked = window_->openSession()->database().message(key);
    QVERIFY(marked);
    QVERIFY(marked->read);
}

void tst_OpenPacketOverSession::failedPacketBringsBackTheSessionShownBefore() {
    QVERIFY(window_->openPacket(writePacket(u"QWKBBS.QWK"_s, 2)));
    const QString sessionPath = window_->openSession()->path();
    const QString damaged = env_->path(u"download/RIKKI.QWK"_s);
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text starts with the signature of a zip entry but no valid entry follows, so opening
    // fails inside the packet and not for want of a file. The space after \x04 also ends the hex
    // escape; an "e" directly after it would be read as another hex digit.
    file.write("PK\x03\x04 ei mikään paketti");
    file.close();

    QVERIFY(!window_->openPacket(damaged));
    // One message tells of the damaged packet. A second would mean that bringing back the earlier
    // session caused trouble of its own.
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(window_->openSession());
    QCOMPARE(window_->openSession()->path(), sessionPath);
    selectFirstRowOfTheArea();
    QCOMPARE(window_->listModel()->rowCount(), 2);
}

void tst_OpenPacketOverSession::vanishedSessionFileIsReportedOnMarking() {
    QVERIFY(window_->openPacket(writePacket(u"QWKBBS.QWK"_s, 2)));
    selectFirstRowOfTheArea();
    // Another program takes the file away: SQLite refuses to write to a file that is gone.
    QVERIFY(QFile::remove(window_->openSession()->path()));
    window_->actions().mnuEditMarkRead->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    // Just the start of the text is compared, which leaves the reason that may follow it free to
    // differ.
    QVERIFY(dialogs_.messages.first().text.startsWith(u"Viestiä ei voitu merkitä"_s));
    QVERIFY(window_->isVisible());
}

QTEST_MAIN(tst_OpenPacketOverSession)
#include "tst_OpenPacketOverSession.moc"
