#include "frmProgress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace rilo::ui {
namespace {

// At most this many milliseconds between repaints while a job reports every message.
constexpr int kRepaintInterval = 40;

} // namespace

frmProgress::frmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("rilo"));
    auto* layout = new QGridLayout(this);
    marker_ = new QLabel(QStringLiteral("\u25BA"), this);
    marker_->setObjectName(QStringLiteral("lblProgress"));
    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel(this);
        status_[i]->setObjectName(QStringLiteral("lblStatus(%1)").arg(i));
        status_[i]->setMinimumWidth(320);
        layout->addWidget(status_[i], i, 1, 1, 2);
    }
    layout->addWidget(marker_, 0, 0);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("pbStatus"));
    bar_->setTextVisible(false);
    bar_->setMaximum(1);
    layout->addWidget(bar_, 4, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Viesti:"), this), 5, 1, Qt::AlignRight);
    counter_ = new QLabel(counterText_, this);
    counter_->setObjectName(QStringLiteral("lblMsg"));
    layout->addWidget(counter_, 5, 2);
    cmdCancel_ = new QPushButton(QStringLiteral("Peruuta"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        reject();
        cmdCancel_->setEnabled(false);
    });
    layout->addWidget(cmdCancel_, 6, 2, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    sinceRepaint_.start();

    if (const QScreen* screen = QApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmProgress::setStatus(int line, const QString& text) {
    if (line >= 0 && line < 4)
        status_[line]->setText(text);
    flush();
}

void frmProgress::setMarker(int line) {
    if (line < 0 || line >= 4)
        return;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->removeWidget(marker_);
    grid->addWidget(marker_, line, 0);
    flush();
}

void frmProgress::setMaximum(int maximum) {
    bar_->setMaximum(std::max(maximum, 1));
}

void frmProgress::setValue(int value) {
    value_ = value;
    maybeRepaint();
}

void frmProgress::setCounter(const QString& text) {
    counterText_ = text;
    count_.reset();
    maybeRepaint();
}

void frmProgress::setCount(qint64 done, qint64 total) {
    count_.emplace(done, total);
    maybeRepaint();
}

void frmProgress::maybeRepaint() {
    if (sinceRepaint_.elapsed() >= kRepaintInterval)
        flush();
}

void frmProgress::flush() {
    bar_->setValue(std::min(value_, bar_->maximum()));
    if (count_) {
        counterText_ = QString::number(count_->first) + u'/' + QString::number(count_->second);
        count_.reset();
    }
    counter_->setText(counterText_);
    sinceRepaint_.restart();
    QCoreApplication::processEvents();
}

void frmProgress::reject() {
    cancelled_ = true;
}

} // namespace rilo::ui
