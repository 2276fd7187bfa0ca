#include "ui/main/frmProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_frmProgress : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheJobReports_data();
    void showsWhatTheJobReports();
    void escapeAsksTheJobToStop();
    void peruutaAsksTheJobToStop();
};

void tst_frmProgress::showsWhatTheJobReports_data() {
    QTest::addColumn<bool>("countAsNumbers");
    QTest::newRow("counter as text") << false;
    QTest::newRow("counter as numbers") << true;
}

void tst_frmProgress::showsWhatTheJobReports() {
    QFETCH(bool, countAsNumbers);
    rilo::ui::frmProgress window;
    rilo::importer::ImportProgress& progress = window;
    window.show();
    progress.setStatus(0, u"Puretaan viestipakettia"_s);
    progress.setStatus(1, u"Luodaan istuntoa"_s);
    progress.setMarker(1);
    progress.setMaximum(57);
    for (int k = 1; k <= 57; ++k) {
        progress.setValue(k);
        if (countAsNumbers)
            progress.setCount(k, 57);
        else
            progress.setCounter(u"%1/57"_s.arg(k));
    }
    window.flush();
    auto* first = window.findChild<QLabel*>(u"lblStatus(0)"_s);
    auto* second = window.findChild<QLabel*>(u"lblStatus(1)"_s);
    auto* marker = window.findChild<QLabel*>(u"lblProgress"_s);
    auto* counter = window.findChild<QLabel*>(u"lblMsg"_s);
    auto* bar = window.findChild<QProgressBar*>(u"pbStatus"_s);
    QVERIFY(first && second && marker && counter && bar);
    QCOMPARE(first->text(), u"Puretaan viestipakettia"_s);
    QCOMPARE(counter->text(), u"57/57"_s);
    QCOMPARE(bar->maximum(), 57);
    QCOMPARE(bar->value(), 57);
    // The marker stands beside the running line.
    QCOMPARE(marker->geometry().center().y(), second->geometry().center().y());
    QVERIFY(!progress.cancelRequested());
}

void tst_frmProgress::escapeAsksTheJobToStop() {
    rilo::ui::frmProgress window;
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.cancelRequested());
    QVERIFY(window.isVisible());
}

void tst_frmProgress::peruutaAsksTheJobToStop() {
    QWidget owner;
    owner.show();
    rilo::ui::frmProgress window(&owner);
    window.setWindowModality(Qt::WindowModal);
    window.show();
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Peruuta"));
    // The owner stays enabled, so the progress window does not look disabled.
    QVERIFY(cancel->isVisible() && cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(window.cancelRequested());
    QVERIFY(!cancel->isEnabled());
}

QTEST_MAIN(tst_frmProgress)
#include "tst_frmProgress.moc"
