#include "SettingsQuotePage.h"

#include "SettingsControls.h"

#include "session/SettingsTexts.h"
#include "session/SettingsValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

constexpr int kShortestLine = 40;
constexpr int kLongestLine = 78;

// Three option buttons named name(0) to name(2) in one exclusive group.
QButtonGroup* options(QWidget* owner, const QString& name, const std::array<QString, 3>& captions,
                      QVBoxLayout* into) {
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[static_cast<std::size_t>(i)]);
        option->setObjectName(name + QStringLiteral("(%1)").arg(i));
        group->addButton(option, i);
        into->addWidget(option);
    }
    return group;
}

} // namespace

SettingsQuotePage::SettingsQuotePage(QWidget* parent)
    : QWidget(parent) {
    auto* quoting = new QGroupBox(QStringLiteral("Viestien lainaaminen"));
    quoting->setObjectName(QStringLiteral("fraQuote"));
    auto* quoteOptions = new QVBoxLayout;
    quote_ = options(this, QStringLiteral("optQuote"),
                     {QStringLiteral("Ei lainata"), QStringLiteral("Lainataan"),
                      QStringLiteral("Lainataan nimikirjaimin")},
                     quoteOptions);

    preview_ = new QPlainTextEdit;
    preview_->setObjectName(QStringLiteral("txtQuotePreview"));
    preview_->setReadOnly(true);
    preview_->setFixedHeight(preview_->fontMetrics().lineSpacing() * 3 + 12);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(QStringLiteral("Esikatselu:")));
    previewColumn->addWidget(preview_);
    auto* top = new QHBoxLayout;
    top->addLayout(quoteOptions);
    top->addLayout(previewColumn, 1);

    lineLength_ = new QLineEdit;
    lineLength_->setObjectName(QStringLiteral("txtLineLen"));
    lineLength_->setReadOnly(true);
    lineLength_->setFixedWidth(lineLength_->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                               16);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("sldLineLen"));
    slider_->setRange(kShortestLine, kLongestLine);
    slider_->setTickInterval(5);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setPageStep(5);
    slider_->setSingleStep(1);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Lainatun rivin pituus:")));
    lengthRow->addWidget(lineLength_);
    lengthRow->addWidget(slider_, 1);

    trimLines_ =
        new QCheckBox(QStringLiteral("Poista ylimääräiset välilyönnit lainattujen rivien alusta"));
    trimLines_->setObjectName(QStringLiteral("chkTrimLines"));
    addRe_ = new QCheckBox(QStringLiteral("Lisää Vs: vastauksen aiheeseen"));
    addRe_->setObjectName(QStringLiteral("chkAddRe"));

    auto* quoteLayout = new QVBoxLayout(quoting);
    quoteLayout->addLayout(top);
    quoteLayout->addLayout(lengthRow);
    quoteLayout->addWidget(trimLines_);
    quoteLayout->addWidget(addRe_);

    auto* heading = new QGroupBox(QStringLiteral("Lainauksen alkutunniste"));
    heading->setObjectName(QStringLiteral("fraQuoteHeader"));
    auto* headingLayout = new QVBoxLayout(heading);
    header_ = options(this, QStringLiteral("optQuoteHeader"),
                      {QStringLiteral("Ei lisätä"), QStringLiteral("Lisätään"),
                       QStringLiteral("Lisätään vain jos viesti ei ole osoitettu minulle")},
                      headingLayout);
    headerText_ = new QLineEdit;
    headerText_->setObjectName(QStringLiteral("txtQuoteHeader"));
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(new QLabel(QStringLiteral("Tunniste:")));
    headerRow->addWidget(headerText_, 1);
    headingLayout->addLayout(headerRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quoting);
    layout->addWidget(heading);
    layout->addStretch();

    connect(quote_, &QButtonGroup::idClicked, this, &SettingsQuotePage::selectQuote);
    connect(header_, &QButtonGroup::idClicked, this, &SettingsQuotePage::selectHeader);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { lineLength_->setText(QString::number(value)); });
}

void SettingsQuotePage::load(const session::SettingsValues& values) {
    selectQuote(values.quoteType);
    slider_->setValue(values.lineLength);
    lineLength_->setText(QString::number(slider_->value()));
    trimLines_->setChecked(values.trimLines);
    addRe_->setChecked(values.addRe);
    selectHeader(values.quoteHeaderType);
    headerText_->setText(values.quoteHeaderText);
}

void SettingsQuotePage::collect(session::SettingsValues& values) const {
    values.quoteType = quote_->checkedId();
    values.lineLength = lineLength_->text().toInt();
    values.trimLines = trimLines_->isChecked();
    values.addRe = addRe_->isChecked();
    values.quoteHeaderType = header_->checkedId();
    values.quoteHeaderText = headerText_->text();
}

void SettingsQuotePage::selectQuote(int index) {
    if (QAbstractButton* option = quote_->button(index))
        option->setChecked(true);
    const bool quoting = index != 0;
    preview_->setPlainText(
        session::quotePreviewText(index).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    settingscontrols::switchControl(preview_, quoting);
    settingscontrols::switchControl(lineLength_, quoting);
    slider_->setEnabled(quoting);
    trimLines_->setEnabled(quoting);
}

void SettingsQuotePage::selectHeader(int index) {
    if (QAbstractButton* option = header_->button(index))
        option->setChecked(true);
    settingscontrols::switchControl(headerText_, index != 0);
}

} // namespace rilo::ui
