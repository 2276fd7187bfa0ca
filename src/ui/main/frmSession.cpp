#include "frmSession.h"

#include "store/FinnishText.h"
#include "store/SettingsCatalog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {

frmSession::frmSession(const store::SettingsStore& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSession"));
    setWindowTitle(QStringLiteral("Valitse sähköpostijärjestelmä"));
    setModal(true);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("picSession"));
    image->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    image->setAlignment(Qt::AlignTop);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstBBS"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList names;
    for (const QString& name : settings.readList(store::settings::BbsList)) {
        if (!name.isEmpty() && !names.contains(name))
            names += name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return store::compareFinnish(a, b) < 0; });
    list_->addItems(names);
    if (list_->count() > 0)
        list_->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Peruuta"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &frmSession::acceptSelection);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &frmSession::acceptSelection);

    auto* top = new QHBoxLayout;
    top->addWidget(image);
    top->addWidget(list_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmSession::selectedSystem() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frmSession::acceptSelection() {
    // Without a selection there is nothing to start: the dialog stays open for a choice or
    // "Peruuta".
    if (selectedSystem().isEmpty())
        return;
    accept();
}

} // namespace rilo::ui
