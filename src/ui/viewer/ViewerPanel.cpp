/*
 * Lays out the message view: a blue panel with four labels, a white panel with four read-only
 * fields and the body below. The constructor creates the widgets and their colours and fonts but
 * gives them no positions; resizeEvent computes these in twips from the panel's current size, and
 * place turns them into pixels. Rows, labels and fields share one index order: sender, recipient,
 * date, subject.
 */
#include "ViewerPanel.h"

#include "ui/shared/WindowPlacement.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace rilo::ui {
namespace {

// Twips: the header rows, the label panel's size and the white panel's left edge.
constexpr int kRows[4] = {90, 360, 630, 900};
// Equals the step between the rows, so they touch without overlapping. The last one ends at 900 +
// 270 = 1170, inside the header's height of 1215.
constexpr int kRowHeight = 270;
constexpr int kLabelPanelWidth = 1515;
// Space right of the labels, before the white panel.
constexpr int kLabelMargin = 120;
constexpr int kHeaderHeight = 1215;
// The white panel starts 15 twips before the blue one ends at 1515. It is created later, so it
// lies on top and no gap shows between them.
constexpr int kValuePanelLeft = 1500;
constexpr int kFieldLeft = 360;
constexpr int kBodyTop = 1230;

QWidget* makePanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    // A plain child widget does not paint its Window colour unless this is set.
    panel->setAutoFillBackground(true);
    return panel;
}

QLineEdit* makeField(QWidget* parent, const char* name, bool bold) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFrame(false);
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    if (bold) {
        QFont font = field->font();
        font.setBold(true);
        field->setFont(font);
    }
    return field;
}

} // namespace

ViewerPanel::ViewerPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pic100"));
    pic101_ = makePanel(this, "pic101", QColor(0, 0, 128));
    pic102_ = makePanel(this, "pic102", Qt::white);

    const QString captions[4] = {QStringLiteral("Lähettäjä"), QStringLiteral("Vastaanottaja"),
                                 QStringLiteral("Päiväys"), QStringLiteral("Aihe")};
    // The label panel keeps its width, so a wide desktop font is made smaller until the longest
    // label fits.
    QFont labelFont = font();
    labelFont.setBold(true);
    const int room = toPixels(kLabelPanelWidth - kLabelMargin, this);
    // Goes down by half a point at a time and gives up at about 6 points, even if the label is
    // still too wide. Only captions[1] is measured, so a longer caption elsewhere would need this
    // changed.
    while (labelFont.pointSizeF() > 6 &&
           QFontMetrics(labelFont).horizontalAdvance(captions[1]) > room)
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
    for (int i = 0; i < 4; ++i) {
        labels_[i] = new QLabel(captions[i], pic101_);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_[i]->setFont(labelFont);
        QPalette palette = labels_[i]->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        labels_[i]->setPalette(palette);
    }

    txtFrom_ = makeField(pic102_, "txtFrom", false);
    txtTo_ = makeField(pic102_, "txtTo", false);
    txtDate_ = makeField(pic102_, "txtDate", false);
    txtSubj_ = makeField(pic102_, "txtSubj", true);

    txtBody_ = new QPlainTextEdit(this);
    txtBody_->setObjectName(QStringLiteral("txtBody"));
    // setReadOnly picks interaction flags of its own, so it must come before the call below that
    // adds keyboard selection.
    txtBody_->setReadOnly(true);
    txtBody_->setFrameShape(QFrame::NoFrame);
    txtBody_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Read-only text still takes the keyboard, so the reader can select and copy.
    txtBody_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont bodyFont(QStringLiteral("Arial"));
    bodyFont.setPointSizeF(9.75);
    txtBody_->setFont(bodyFont);

    txtOriginal_ = new QPlainTextEdit(this);
    txtOriginal_->setObjectName(QStringLiteral("txtOriginal"));
    txtOriginal_->hide();
}

void ViewerPanel::place(QWidget* widget, int left, int top, int width, int height) {
    // A small window makes the computed sizes negative, so they are held at zero.
    widget->setGeometry(toPixels(left, this), toPixels(top, this),
                        std::max(0, toPixels(width, this)), std::max(0, toPixels(height, this)));
}

void ViewerPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = toTwips(this->width(), this);
    const int height = toTwips(this->height(), this);
    place(pic101_, 0, 0, kLabelPanelWidth, kHeaderHeight);
    for (int i = 0; i < 4; ++i)
        place(labels_[i], 0, kRows[i], kLabelPanelWidth - kLabelMargin, kRowHeight);
    // At a width of 6000 twips the white panel is 4440 wide and ends at 5940. Its fields are 4020
    // wide and end at 4380 inside it, so 60 twips stay free on both right edges.
    const int valueWidth = width - 1560;
    place(pic102_, kValuePanelLeft, 0, valueWidth, kHeaderHeight);
    QLineEdit* const fields[4] = {txtFrom_, txtTo_, txtDate_, txtSubj_};
    for (int i = 0; i < 4; ++i)
        place(fields[i], kFieldLeft, kRows[i], valueWidth - 420, kRowHeight);
    place(txtBody_, 30, kBodyTop, width - 60, height - 1290);
}

} // namespace rilo::ui
