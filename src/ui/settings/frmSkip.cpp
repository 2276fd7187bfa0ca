#include "frmSkip.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

using importer::FilterField;

constexpr std::array<FilterField, 4> kFields{FilterField::Sender, FilterField::Recipient,
                                             FilterField::Subject, FilterField::Body};

} // namespace

frmSkip::frmSkip(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSkip"));
    setWindowTitle(QStringLiteral("Viestisuodin: ominaisuudet"));
    setModal(true);

    auto* criteria = new QGroupBox(QStringLiteral("Kriteerit"));
    criteria->setObjectName(QStringLiteral("fraCriteria"));
    auto* form = new QFormLayout(criteria);
    const std::array<QString, 4> labels{
        QStringLiteral("Lähettäjä:"), QStringLiteral("Vastaanottaja:"),
        QStringLiteral("Aihe sisältää:"), QStringLiteral("Viesti sisältää:")};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QLineEdit;
        boxes_[i]->setObjectName(QStringLiteral("txtSkip(%1)").arg(i));
        boxes_[i]->setMinimumWidth(260);
        form->addRow(labels[i], boxes_[i]);
    }

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(criteria);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("TabStrip1"));
    tabs->addTab(page, QStringLiteral("Yleiset"));

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Peruuta"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSkip::setValues(const importer::FilterValues& values) {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(values[kFields[i]]);
}

importer::FilterValues frmSkip::values() const {
    importer::FilterValues values;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        values[kFields[i]] = boxes_[i]->text();
    return values;
}

} // namespace rilo::ui
