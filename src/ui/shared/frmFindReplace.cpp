#include "frmFindReplace.h"

#include "compose/TextSearch.h"
#include "ui/shared/AppIcons.h"
#include "ui/shared/frmFind.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {

frmFindReplace::frmFindReplace(compose::SearchableText& host, store::Dialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , host_(host)
    , dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmFindReplace"));
    setWindowTitle(QStringLiteral("Etsi ja korvaa"));

    auto* findLabel = new QLabel(QStringLiteral("&Etsi:"), this);
    txtFind_ = new QLineEdit(this);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    findLabel->setBuddy(txtFind_);
    auto* replaceLabel = new QLabel(QStringLiteral("K&orvaa:"), this);
    txtReplace_ = new QLineEdit(this);
    txtReplace_->setObjectName(QStringLiteral("txtReplace"));
    replaceLabel->setBuddy(txtReplace_);
    chkMatchCase_ = new QCheckBox(QStringLiteral("Sama &kirjainkoko"), this);
    chkMatchCase_->setObjectName(QStringLiteral("chkMatchCase"));
    cmdFindNext_ = new QPushButton(QStringLiteral("Et&si seuraava"), this);
    cmdFindNext_->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext_->setDefault(true);
    cmdFindNext_->setEnabled(false);
    cmdReplace_ = new QPushButton(QStringLiteral("K&orvaa"), this);
    cmdReplace_->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll_ = new QPushButton(QStringLiteral("Korvaa k&aikki"), this);
    cmdReplaceAll_->setObjectName(QStringLiteral("cmdReplaceAll"));
    auto* cmdCancel = new QPushButton(QStringLiteral("Peruuta"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    QHBoxLayout* top =
        findDialogHeader(this, QStringLiteral("Kirjoita etsittävä sana tai lause ja paina ENTER. "
                                              "rilo etsii tekstiä tästä viestistä ja korvaa sen "
                                              "kirjoittamallasi sanalla tai lauseella."));
    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(txtFind_, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(txtReplace_, 1, 1);
    fields->addWidget(chkMatchCase_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext_);
    buttons->addWidget(cmdReplace_);
    buttons->addWidget(cmdReplaceAll_);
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
            [this](const QString& text) { cmdFindNext_->setEnabled(!text.isEmpty()); });
    connect(cmdFindNext_, &QPushButton::clicked, this, [this] {
        if (!compose::TextSearch::FindNext(host_, txtFind_->text(), caseSensitivity()))
            frmFind::showEndMessage(dialogs_);
    });
    connect(cmdReplace_, &QPushButton::clicked, this,
            [this] { compose::TextSearch::Replace(host_, txtReplace_->text()); });
    connect(cmdReplaceAll_, &QPushButton::clicked, this, [this] {
        const int count = compose::TextSearch::ReplaceAll(host_, txtFind_->text(),
                                                          txtReplace_->text(), caseSensitivity());
        // The count ends the search; with nothing found the usual end message says so.
        if (count == 0) {
            frmFind::showEndMessage(dialogs_);
        } else {
            dialogs_.message(count == 1 ? QStringLiteral("Korvattiin 1 kohta.")
                                        : QStringLiteral("Korvattiin %1 kohtaa.").arg(count),
                             store::Dialogs::Icon::Information);
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Qt::CaseSensitivity frmFindReplace::caseSensitivity() const {
    return chkMatchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace rilo::ui
