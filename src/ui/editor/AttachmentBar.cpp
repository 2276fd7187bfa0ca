#include "ui/editor/AttachmentBar.h"

#include "ui/shared/MenuItems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace rilo::ui {

AttachmentBar::AttachmentBar(QWidget* parent)
    : QWidget(parent)
    , rows_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("attachmentBar"));
    rows_->setContentsMargins(4, 2, 4, 2);
    rows_->setSpacing(2);
    hide();
}

void AttachmentBar::setCaptions(const QStringList& captions) {
    if (captions == captions_)
        return;
    captions_ = captions;
    // A row may be the one whose button is being clicked now: it goes once that is over.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    for (int index = 0; index < captions.size(); ++index) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(captions.at(index), row);
        label->setObjectName(QStringLiteral("lblAttachment"));
        label->setTextFormat(Qt::PlainText);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("cmdRemoveAttachment"));
        remove->setText(QStringLiteral("Poista"));
        remove->setToolTip(QStringLiteral("Poista liite viestistä"));
        remove->setIcon(themeIcon("edit-delete", QStyle::SP_DialogDiscardButton));
        remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(remove, &QToolButton::clicked, this,
                [this, index] { emit removeRequested(index); });
        line->addWidget(label, 1);
        line->addWidget(remove);
        rows_->addWidget(row);
    }
    setVisible(!captions.isEmpty());
}

} // namespace rilo::ui
