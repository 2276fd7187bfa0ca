#include "frmMoveMsg.h"

#include "session/AreaLabels.h"
#include "ui/shared/AppIcons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

constexpr int kKeyRole = Qt::UserRole;

} // namespace

frmMoveMsg::frmMoveMsg(const QString& bbsName, const QList<store::AreaRecord>& areasByName,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMoveMsg"));
    setWindowTitle(QStringLiteral("Viestin siirto"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Valitse alue, jolle viesti siirretään."), this));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvFolders"));
    tree_->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree_, {bbsName});
    root->setData(0, kKeyRole, QStringLiteral("BBS"));
    root->setIcon(0, appIcon(AppIcon::Bbs));
    // Areas go by number; those sharing a name show it.
    const session::AreaLabels labels(areasByName);
    for (const store::AreaRecord& area : areasByName) {
        auto* item = new QTreeWidgetItem(root, {labels.label(area)});
        item->setData(0, kKeyRole, QStringLiteral("area") + QString::number(area.nbr));
        item->setIcon(0, appIcon(AppIcon::Folder));
    }
    root->setExpanded(true);
    tree_->setCurrentItem(root);
    layout->addWidget(tree_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Peruuta"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmMoveMsg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmMoveMsg::reject);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &frmMoveMsg::accept);
    layout->addWidget(buttons);
    resize(360, 400);
}

std::optional<int> frmMoveMsg::targetArea(const QString& tag) {
    if (!tag.startsWith(QStringLiteral("area")))
        return std::nullopt;
    bool ok = false;
    const int number = tag.mid(4).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void frmMoveMsg::accept() {
    const QTreeWidgetItem* item = tree_->currentItem();
    tag_ = item ? item->data(0, kKeyRole).toString() : QStringLiteral("CANCEL");
    QDialog::accept();
}

void frmMoveMsg::reject() {
    tag_ = QStringLiteral("CANCEL");
    QDialog::reject();
}

} // namespace rilo::ui
