#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/AttachmentSaver.h"
#include "compose/UuEncoder.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::AttachmentSaver;

class tst_AttachmentSaver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstAttachmentOnly();
    void savesTheDecodedFileUnderTheChosenName_data();
    void savesTheDecodedFileUnderTheChosenName();
    void cancelledDialogWritesNothing();
    void decoderFailureNamesTheProgram();

private:
    QString body(const QByteArray& data, const QString& name) const;

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    QStringList opened_;
};

void tst_AttachmentSaver::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->save(store::settings::UUdecode,
                    QStringLiteral(RILO_BINARY_DIR) + u"/src/rilo-uudecode"_s);
    settings_->save(store::settings::Sessions, env_->path(u"sessions"_s));
    QVERIFY(QDir().mkpath(env_->path(u"sessions"_s)));
    dialogs_ = test::ScriptedDialogs();
    opened_.clear();
}

void tst_AttachmentSaver::cleanup() {
    settings_.reset();
    env_.reset();
}

QString tst_AttachmentSaver::body(const QByteArray& data, const QString& name) const {
    return u"Hei,\r\nliitteenä kuva.\r\n\r\n"_s +
           compose::UuEncoder::encode(data, name, compose::AttachmentFormat::Uu).join(u"\r\n"_s) +
           u"\r\n\r\n___rilo 1.0\r\n"_s;
}

void tst_AttachmentSaver::firstAttachmentOnly() {
    const QString text = body("first", u"a.txt"_s) + body("second", u"b.txt"_s);
    const auto block = AttachmentSaver::FirstAttachment(text);
    QVERIFY(block);
    QCOMPARE(block->name, u"a.txt"_s);
    QVERIFY(block->text.startsWith(u"begin 644 a.txt\n"_s));
    QVERIFY(block->text.endsWith(u"\nend"_s));
    QVERIFY(!block->text.contains(u"b.txt"_s));
    QVERIFY(!AttachmentSaver::FirstAttachment(u"no attachment"_s));
}

void tst_AttachmentSaver::savesTheDecodedFileUnderTheChosenName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("opened");
    QTest::newRow("document") << u"kuva.gif"_s << u"kuva.gif"_s << u"kuva.gif"_s << true;
    QTest::newRow("other name chosen") << u"kuva.gif"_s << u"kuva.gif"_s << u"oma.gif"_s << true;
    QTest::newRow("hostile name") << u"../../.profile"_s << u"profile"_s << u"profile"_s << true;
    QTest::newRow("program is not opened")
        << u"asenna.sh"_s << u"asenna.sh"_s << u"asenna.sh"_s << false;
    QTest::newRow("DOS program is not opened")
        << u"C:\\GAMES\\PELI.EXE"_s << u"PELI.EXE"_s << u"PELI.EXE"_s << false;
}

void tst_AttachmentSaver::savesTheDecodedFileUnderTheChosenName() {
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    QFETCH(QString, chosen);
    QFETCH(bool, opened);
    QByteArray data(3000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    const QString target = env_->path(u"sessions/"_s) + chosen;
    dialogs_.fileAnswers.append(target);
    AttachmentSaver saver(*settings_, dialogs_, runner_, QString(),
                          [this](const QString& path) { opened_.append(path); });

    QCOMPARE(saver.SaveAttachments(body(data, name)), target);
    QCOMPARE(dialogs_.fileRequests.size(), 1);
    QCOMPARE(dialogs_.fileRequests[0].proposed, env_->path(u"sessions/"_s) + proposed);
    QCOMPARE(test::readFile(target), data);
    QVERIFY(!(QFileInfo(target).permissions() &
              (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    // Nothing else appears beside it or above it.
    QCOMPARE(QDir(env_->path(u"sessions"_s)).entryList(QDir::Files), QStringList{chosen});
    QCOMPARE(opened_, opened ? QStringList{target} : QStringList());
    QCOMPARE(dialogs_.messages.size(), opened ? 0 : 1);
}

void tst_AttachmentSaver::cancelledDialogWritesNothing() {
    AttachmentSaver saver(*settings_, dialogs_, runner_, QString(), {});
    QVERIFY(!saver.SaveAttachments(body("x", u"a.txt"_s)));
    QVERIFY(QDir(env_->path(u"sessions"_s)).isEmpty());
}

void tst_AttachmentSaver::decoderFailureNamesTheProgram() {
    settings_->save(store::settings::UUdecode, env_->path(u"puuttuu"_s));
    dialogs_.fileAnswers.append(env_->path(u"sessions/a.txt"_s));
    AttachmentSaver saver(*settings_, dialogs_, runner_, QString(),
                          [this](const QString& path) { opened_.append(path); });
    QVERIFY(!saver.SaveAttachments(body("x", u"a.txt"_s)));
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(env_->path(u"puuttuu"_s)));
    QVERIFY(opened_.isEmpty());
    QVERIFY(!QFileInfo::exists(env_->path(u"sessions/a.txt"_s)));
}

QTEST_GUILESS_MAIN(tst_AttachmentSaver)
#include "tst_AttachmentSaver.moc"
