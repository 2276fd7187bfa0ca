#include "ui/main/frmMoveMsg.h"

#include <QTest>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;

// The move dialog offers every area; two of one name are told apart by number, and the choice
// is the area's number.
class tst_frmMoveMsg : public QObject {
    Q_OBJECT

private slots:
    void sharedNamesShowTheirNumbers();
};

void tst_frmMoveMsg::sharedNamesShowTheirNumbers() {
    const QList<store::AreaRecord> byName{{0, u"Debate"_s, 1005, 71},
                                          {0, u"Entertain"_s, 1004, 71},
                                          {0, u"Entertain"_s, 2003, 71},
                                          {0, u"Yleinen"_s, 1, 71}};
    ui::frmMoveMsg dialog(u"Testi BBS"_s, byName);
    auto* tree = dialog.findChild<QTreeWidget*>(u"tvFolders"_s);
    QVERIFY(tree);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i)
        texts.append(root->child(i)->text(0));
    QCOMPARE(texts, (QStringList{u"Debate"_s, u"Entertain (1004)"_s, u"Entertain (2003)"_s,
                                 u"Yleinen"_s}));
    tree->setCurrentItem(root->child(2));
    dialog.accept();
    QCOMPARE(dialog.tag(), u"area2003"_s);
    QCOMPARE(ui::frmMoveMsg::targetArea(dialog.tag()), 2003);
}

QTEST_MAIN(tst_frmMoveMsg)
#include "tst_frmMoveMsg.moc"
