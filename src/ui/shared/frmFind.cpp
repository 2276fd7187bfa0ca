#include "frmFind.h"

#include "compose/TextSearch.h"
#include "ui/shared/AppIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {

QHBoxLayout* findDialogHeader(QDialog* dialog, const QString& help) {
    auto* picture = new QLabel(dialog);
    picture->setPixmap(appIcon(AppIcon::Find).pixmap(32, 32));
    auto* text = new QLabel(help, dialog);
    text->setWordWrap(true);
    auto* header = new QHBoxLayout;
    header->addWidget(picture, 0, Qt::AlignTop);
    header->addWidget(text, 1);
    return header;
}

frmFind::frmFind(compose::SearchableText& host, store::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , host_(host)
    , dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Etsi"));

    auto* label = new QLabel(QStringLiteral("&Etsi:"), this);
    txtFind_ = new QLineEdit(this);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    label->setBuddy(txtFind_);
    chkMatchCase_ = new QCheckBox(QStringLiteral("Sama &kirjainkoko"), this);
    chkMatchCase_->setObjectName(QStringLiteral("chkMatchCase"));
    cmdFind_ = new QPushButton(QStringLiteral("Et&si seuraava"), this);
    cmdFind_->setObjectName(QStringLiteral("cmdFind"));
    cmdFind_->setDefault(true);
    cmdFind_->setEnabled(false);
    auto* cmdCancel = new QPushButton(QStringLiteral("Peruuta"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    QHBoxLayout* top =
        findDialogHeader(this, QStringLiteral("Kirjoita etsittävä sana tai lause ja paina ENTER. "
                                              "rilo etsii tekstiä tästä viestistä."));
    auto* fields = new QGridLayout;
    fields->addWidget(label, 0, 0);
    fields->addWidget(txtFind_, 0, 1);
    fields->addWidget(chkMatchCase_, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFind_);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtFind_, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdFind_->setEnabled(!text.isEmpty()); });
    connect(cmdFind_, &QPushButton::clicked, this, &frmFind::findNext);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFind::showEndMessage(store::Dialogs& dialogs) {
    dialogs.message(QStringLiteral("rilo on lopettanut viestin etsimisen."),
                    store::Dialogs::Icon::Information);
}

void frmFind::findNext() {
    const auto cs = chkMatchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!compose::TextSearch::FindNext(host_, txtFind_->text(), cs))
        showEndMessage(dialogs_);
}

} // namespace rilo::ui
