#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/shared/frmFind.h"
#include "ui/viewer/ViewerActions.h"
#include "ui/viewer/frmViewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGeneral = 1;

const QString kHeaderBlock = u"BBS          : Testi BBS\r\n"
                             u"Päiväys      : tiistai 15. joulukuuta 2026 10:05\r\n"
                             u"Lähettäjä    : Maija-Liisa Meikäläinen\r\n"
                             u"Vastaanottaja: (kaikki)\r\n"
                             u"Aihe         : Kokous\r\n"
                             u"\r\n"_s;

QString tool(const QString& name) {
    return QStringLiteral(RILO_BINARY_DIR) + u"/src/"_s + name;
}

} // namespace

class tst_ViewerTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveAsWithEachFilter_data();
    void saveAsWithEachFilter();
    void printToPdfHoldsTheHeaderBlockAndTheBody();
    void saveAttachmentsDecodesWhatTheEncoderWrote();
    void copyAsTagStoresTheSelection();
    void findSelectsTheNextOccurrence();

private:
    void show(const QString& body);
    QPlainTextEdit* txtBody() { return viewer_->findChild<QPlainTextEdit*>(u"txtBody"_s); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    test::ScriptedDialogs dialogs_;
    QStringList opened_;
    QString pdf_;
    std::unique_ptr<ui::frmViewer> viewer_;
};

void tst_ViewerTools::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->save(store::settings::UUdecode, tool(u"rilo-uudecode"_s));
    const QString path = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, kGeneral, store::areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    dialogs_ = test::ScriptedDialogs();
    opened_.clear();
    pdf_ = env_->path(u"tuloste.pdf"_s);
}

void tst_ViewerTools::cleanup() {
    viewer_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

void tst_ViewerTools::show(const QString& body) {
    store::MessageRecord m;
    m.area = kGeneral;
    m.nbr = 10;
    m.subj = u"Kokous"_s;
    m.from = u"Maija-Liisa Meikäläinen"_s;
    m.to = u"(kaikki)"_s;
    m.status = store::msgstatus::Public;
    m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 5), Qt::UTC);
    m.body = body;
    store::NavigationSet set({session_->database().addMessage(m)});
    set.moveFirst();
    session_->replaceNavigation(set);

    ui::ViewerServices services{*session_, *settings_, dialogs_};
    services.openDocument = [this](const QString& file) { opened_.append(file); };
    services.choosePrinter = [this](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_);
        return true;
    };
    viewer_ = std::make_unique<ui::frmViewer>(services);
    viewer_->ShowMessage();
}

void tst_ViewerTools::saveAsWithEachFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("rot13");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text only") << u"Tekstitiedostot (*.txt)"_s << false << u"Uryyb,\r\nnä\r\n"_s;
    QTest::newRow("header block and text")
        << u"Otsikkotiedot ja teksti (*.msg)"_s << false << kHeaderBlock + u"Uryyb,\r\nnä\r\n"_s;
    QTest::newRow("ROT13 saved decoded")
        << u"Tekstitiedostot (*.txt)"_s << true << u"Hello,\r\naä\r\n"_s;
}

void tst_ViewerTools::saveAsWithEachFilter() {
    QFETCH(QString, filter);
    QFETCH(bool, rot13);
    QFETCH(QString, expected);
    show(u"Uryyb,\r\nnä"_s);
    if (rot13)
        viewer_->actions().mnuToolsROT13->trigger();
    const QString target = env_->path(u"viesti.txt"_s);
    dialogs_.fileAnswers.append(target);
    dialogs_.filterAnswers.append(filter);
    viewer_->actions().mnuFileSaveAs->trigger();
    QCOMPARE(dialogs_.fileRequests.size(), 1);
    QCOMPARE(dialogs_.fileOwners[0], viewer_.get());
    QCOMPARE(dialogs_.fileRequests[0].filter,
             u"Tekstitiedostot (*.txt);;Otsikkotiedot ja teksti (*.msg)"_s);
    QCOMPARE(QString::fromUtf8(test::readFile(target)), expected);
}

void tst_ViewerTools::printToPdfHoldsTheHeaderBlockAndTheBody() {
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed by this test");
    show(u"Tervetuloa kokoukseen.\r\nToinen rivi."_s);
    viewer_->actions().mnuFilePrint->trigger();
    QVERIFY(QFileInfo::exists(pdf_));

    QProcess process;
    process.start(pdftotext, {u"-layout"_s, pdf_, u"-"_s});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line :
         {u"BBS          : Testi BBS"_s, u"Lähettäjä    : Maija-Liisa Meikäläinen"_s,
          u"Vastaanottaja: (kaikki)"_s, u"Aihe         : Kokous"_s, u"Tervetuloa kokoukseen."_s,
          u"Toinen rivi."_s})
        QVERIFY2(text.contains(line), qPrintable(line + u" missing from:\n"_s + text));
}

void tst_ViewerTools::saveAttachmentsDecodesWhatTheEncoderWrote() {
    QByteArray data(20000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 31) ^ (i >> 3));
    const QString work = env_->path(u"koodaus"_s);
    QVERIFY(QDir().mkpath(work));
    QVERIFY(test::writeFile(env_->path(u"kuva.gif"_s), data));
    QProcess encoder;
    encoder.setWorkingDirectory(work);
    encoder.start(tool(u"rilo-uuencode"_s),
                  {u"-s"_s, u""_s, u"-u"_s, env_->path(u"kuva.gif"_s), u"temp"_s});
    QVERIFY(encoder.waitForFinished());
    QCOMPARE(encoder.exitCode(), 0);
    QString body = QString::fromLatin1(test::readFile(work + u"/temp.uue"_s));
    body.replace(u"\n"_s, u"\r\n"_s);
    show(u"Kuva tulee tässä:\r\n\r\n"_s + body + u"\r\n___rilo\r\n"_s);
    QVERIFY(viewer_->actions().mnuFileSaveAttachments->isEnabled());

    const QString target = env_->path(u"tallennettu.gif"_s);
    dialogs_.fileAnswers.append(target);
    viewer_->actions().mnuFileSaveAttachments->trigger();
    QVERIFY(dialogs_.fileRequests[0].proposed.endsWith(u"/kuva.gif"_s));
    QCOMPARE(test::readFile(target), data);
    QCOMPARE(opened_, QStringList{target});
}

void tst_ViewerTools::copyAsTagStoresTheSelection() {
    show(u"Elämä on.\r\nKaunista"_s);
    QTextCursor cursor = txtBody()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    txtBody()->setTextCursor(cursor);
    viewer_->actions().mnuCopyAsTag->trigger();
    QCOMPARE(settings_->get(store::settings::Tags), u"1"_s);
    QCOMPARE(settings_->readList(store::settings::TagList), QStringList{u"MLM> Elämä on"_s});
}

void tst_ViewerTools::findSelectsTheNextOccurrence() {
    show(u"Kala ja kala ja KALA"_s);
    int runs = 0;
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        const auto check = [&] {
            auto* dialog = qobject_cast<ui::frmFind*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->parentWidget(), viewer_.get());
            QVERIFY(!dialog->cmdFind()->isEnabled());
            dialog->txtFind()->setText(u"kala"_s);
            QVERIFY(dialog->cmdFind()->isEnabled());
            dialog->cmdFind()->click();
            QCOMPARE(txtBody()->textCursor().selectionStart(), 0);
            dialog->cmdFind()->click();
            QCOMPARE(txtBody()->textCursor().selectionStart(), 8);
            dialog->chkMatchCase()->setChecked(true);
            dialog->cmdFind()->click();
            QCOMPARE(dialogs_.messages.size(), 1);
            QCOMPARE(dialogs_.messages[0].text, u"rilo on lopettanut viestin etsimisen."_s);
            QCOMPARE(dialogs_.messages[0].owner, viewer_.get());
            QCOMPARE(txtBody()->textCursor().selectionStart(), 8);
            ++runs;
        };
        check();
        if (modal)
            modal->close();
    });
    viewer_->actions().mnuEditFind->trigger();
    QCOMPARE(runs, 1);
}

QTEST_MAIN(tst_ViewerTools)
#include "tst_ViewerTools.moc"
