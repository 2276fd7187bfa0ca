#pragma once

#include "import/ImportProgress.h"

#include <QDialog>
#include <QElapsedTimer>

#include <optional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rilo::ui {

// The progress window of long jobs: four status lines with a marker beside the running one, a
// progress bar and a message counter. Updates are throttled to a few dozen repaints a second;
// "Peruuta", closing the window or Esc asks the job to stop.
class frmProgress : public QDialog, public importer::ImportProgress {
    Q_OBJECT

public:
    explicit frmProgress(QWidget* parent = nullptr);

    void setStatus(int line, const QString& text) override;
    void setMarker(int line) override;
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setCounter(const QString& text) override;
    void setCount(qint64 done, qint64 total) override;
    bool cancelRequested() const override { return cancelled_; }

    // Shows the latest values now, whatever the throttle says.
    void flush();

protected:
    void reject() override;

private:
    void maybeRepaint();

    QLabel* status_[4] = {};
    QLabel* marker_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    int value_ = 0;
    QString counterText_ = QStringLiteral("0/0");
    // A count given as numbers, made into counterText_ only when it is shown.
    std::optional<std::pair<qint64, qint64>> count_;
    QElapsedTimer sinceRepaint_;
    bool cancelled_ = false;
};

} // namespace rilo::ui
