#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/frmEditor.h"
#include "ui/shared/frmFindReplace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12), Qt::UTC);
    }
};

constexpr int kGeneral = 1;

} // namespace

class tst_EditorTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replaceAllIsAnEditOfTheBody();
    void insertTextFile_data();
    void insertTextFile();
    void attachFile_data();
    void attachFile();

private:
    ui::frmEditor* makeEditor(const QString& body);
    QPlainTextEdit* txtBody() { return editor_->findChild<QPlainTextEdit*>(u"txtBody"_s); }
    QList<store::MessageRecord> outbox();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    int refreshes_ = 0;
    ui::frmEditor* editor_ = nullptr;
};

void tst_EditorTools::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->save(store::settings::UUencode,
                    QStringLiteral(RILO_BINARY_DIR) + u"/src/rilo-uuencode"_s);
    const QString path = env_->path(u"session.dks"_s);
    {
        store::SessionDatabase::create(path);
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        record.user = u"Matti Meikäläinen"_s;
        record.format = store::packetformat::Qwk;
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, kGeneral, store::areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    dialogs_ = test::ScriptedDialogs();
    refreshes_ = 0;
}

void tst_EditorTools::cleanup() {
    if (editor_) {
        editor_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor_;
        editor_ = nullptr;
    }
    expander_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

ui::frmEditor* tst_EditorTools::makeEditor(const QString& body) {
    ui::EditorServices services{
        *session_, *settings_, dialogs_, nullptr, clock_, *expander_, [this] { ++refreshes_; },
        {},        {},         {}};
    editor_ = new ui::frmEditor(services);
    compose::MessageDraft draft;
    draft.recipient = u"Maija"_s;
    draft.area = kGeneral;
    draft.subject = u"Liite"_s;
    draft.body = body;
    editor_->load(draft);
    return editor_;
}

QList<store::MessageRecord> tst_EditorTools::outbox() {
    QList<store::MessageRecord> result;
    for (qint64 index = 1; index <= 20; ++index) {
        const auto record = session_->database().message(index);
        if (record && record->folder == store::folder::Outbox)
            result.append(*record);
    }
    return result;
}

void tst_EditorTools::replaceAllIsAnEditOfTheBody() {
    makeEditor(u"kala ja Kala"_s);
    QVERIFY(!editor_->isChanged());
    QVERIFY(!editor_->actions().mnuEditUndo->isEnabled());
    int runs = 0;
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        const auto check = [&] {
            auto* dialog = qobject_cast<ui::frmFindReplace*>(modal);
            QVERIFY(dialog);
            QVERIFY(!dialog->cmdFindNext()->isEnabled());
            QVERIFY(dialog->cmdReplaceAll()->isEnabled());
            dialog->txtFind()->setText(u"kala"_s);
            dialog->txtReplace()->setText(u"kalakeitto"_s);
            dialog->cmdReplaceAll()->click();
            QCOMPARE(dialogs_.messages.size(), 1);
            ++runs;
        };
        check();
        if (modal)
            modal->close();
    });
    editor_->actions().mnuEditReplace->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(txtBody()->toPlainText(), u"kalakeitto ja kalakeitto"_s);
    QVERIFY(editor_->isChanged());
    QVERIFY(editor_->actions().mnuEditUndo->isEnabled());
    QCOMPARE(editor_->actions().mnuEditUndo->text(), u"Kumoa kirjoitus"_s);
    editor_->actions().mnuEditUndo->trigger();
    QCOMPARE(txtBody()->toPlainText(), u"kala ja Kala"_s);
}

void tst_EditorTools::insertTextFile_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("text file") << u"Tekstitiedostot (*.txt)"_s << u"\u201ej\u201d"_s;
    QTest::newRow("MS-DOS text file") << u"MS-DOS-tekstitiedostot (*.txt)"_s << u"äjö"_s;
}

void tst_EditorTools::insertTextFile() {
    QFETCH(QString, filter);
    QFETCH(QString, inserted);
    QVERIFY(test::writeFile(env_->path(u"a.txt"_s), "\x84j\x94"));
    makeEditor(u"alkuloppu"_s);
    QTextCursor cursor = txtBody()->textCursor();
    cursor.setPosition(4);
    txtBody()->setTextCursor(cursor);
    dialogs_.fileAnswers.append(env_->path(u"a.txt"_s));
    dialogs_.filterAnswers.append(filter);
    editor_->actions().mnuInsertTextFile->trigger();
    QCOMPARE(dialogs_.fileRequests[0].title, u"Valitse tekstitiedosto"_s);
    QCOMPARE(txtBody()->toPlainText(), u"alku"_s + inserted + u"loppu"_s);
    QVERIFY(editor_->isChanged());

    dialogs_.fileAnswers.append(env_->path(u"puuttuu.txt"_s));
    editor_->actions().mnuInsertTextFile->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(u"puuttuu.txt"_s));
}

void tst_EditorTools::attachFile_data() {
    QTest::addColumn<int>("attachmentSize");
    QTest::addColumn<int>("messages");
    QTest::newRow("one part at the caret") << 1000 << 0;
    QTest::newRow("three parts in the outbox") << 50 << 3;
}

void tst_EditorTools::attachFile() {
    QFETCH(int, attachmentSize);
    QFETCH(int, messages);
    settings_->save(store::settings::AttachmentSize, attachmentSize);
    QByteArray data(100 * 1024, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 13 + (i >> 8));
    QVERIFY(test::writeFile(env_->path(u"kuva.gif"_s), data));
    makeEditor(u"Tässä kuva:\r\n"_s);
    txtBody()->moveCursor(QTextCursor::End);
    dialogs_.fileAnswers.append(env_->path(u"kuva.gif"_s));
    editor_->actions().mnuInsertAttachment->trigger();

    const QList<store::MessageRecord> filed = outbox();
    QCOMPARE(filed.size(), messages);
    if (messages == 0) {
        QVERIFY(txtBody()->toPlainText().startsWith(u"Tässä kuva:\nbegin 644 kuva.gif\n"_s));
        QVERIFY(txtBody()->toPlainText().endsWith(u"\nend\n"_s));
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(refreshes_, 0);
        return;
    }
    QCOMPARE(txtBody()->toPlainText(), u"Tässä kuva:\n"_s);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(refreshes_, 1);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(filed[n].subj, u"Liite"_s);
        QCOMPARE(filed[n].to, u"Maija"_s);
        QVERIFY(filed[n].body.startsWith(u"section %1 of 3 of file kuva.gif\r\n"_s.arg(n + 1)));
    }
}

QTEST_MAIN(tst_EditorTools)
#include "tst_EditorTools.moc"
