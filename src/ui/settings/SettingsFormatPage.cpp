#include "SettingsFormatPage.h"

#include "SettingsControls.h"

#include "session/SettingsTexts.h"
#include "session/SettingsValues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {

namespace {

// A tab stop just wider than the codes followed by two tabs, so that every description starts
// in one column: the longer codes reach it with one tab.
qreal tabStop(const QPlainTextEdit* box, const QString& reference) {
    const QFontMetricsF metrics(box->font());
    qreal widest = 0;
    for (const QString& line : reference.split(QStringLiteral("\r\n"))) {
        if (line.contains(QStringLiteral("\t\t")))
            widest = std::max(widest, metrics.horizontalAdvance(line.section(u'\t', 0, 0)));
    }
    return widest + metrics.horizontalAdvance(QLatin1Char(' '));
}

} // namespace

SettingsFormatPage::SettingsFormatPage(QWidget* parent)
    : QWidget(parent) {
    format_ = new QPlainTextEdit;
    format_->setObjectName(QStringLiteral("txtFormat"));
    format_->setTabChangesFocus(true);

    const QString reference = session::formatCodeReference();
    auto* codes = new QPlainTextEdit;
    codes->setObjectName(QStringLiteral("txtFormatCodes"));
    codes->setReadOnly(true);
    codes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    codes->setLineWrapMode(QPlainTextEdit::NoWrap);
    codes->setTabStopDistance(tabStop(codes, reference));
    codes->setPlainText(QString(reference).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    settingscontrols::greyBackground(codes);

    auto* frame = new QGroupBox(QStringLiteral("Viestin muotoilu"));
    frame->setObjectName(QStringLiteral("fraFormat"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Muotoilu:")));
    frameLayout->addWidget(format_, 1);
    frameLayout->addWidget(new QLabel(QStringLiteral("Muotoilukoodit:")));
    frameLayout->addWidget(codes, 1);

    spellCheck_ = new QCheckBox(QStringLiteral("Tarkista oikeinkirjoitus kirjoitettaessa"));
    spellCheck_->setObjectName(QStringLiteral("chkSpellCheck"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(spellCheck_);
}

void SettingsFormatPage::load(const session::SettingsValues& values) {
    format_->setPlainText(
        QString(values.format).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    spellCheck_->setChecked(values.spellCheck);
}

void SettingsFormatPage::collect(session::SettingsValues& values) const {
    values.format = format_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    values.spellCheck = spellCheck_->isChecked();
}

} // namespace rilo::ui
