#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace rilo::ui {

// The viewer's client area ("pic100"): the dark-blue label panel and the white panel with the
// header fields at the top, the body below. Positions are kept in twips, as the window's
// placement is, and follow the panel's size.
class ViewerPanel : public QWidget {
    Q_OBJECT

public:
    explicit ViewerPanel(QWidget* parent = nullptr);

    QLineEdit* txtFrom() const { return txtFrom_; }
    QLineEdit* txtTo() const { return txtTo_; }
    QLineEdit* txtDate() const { return txtDate_; }
    QLineEdit* txtSubj() const { return txtSubj_; }
    QPlainTextEdit* txtBody() const { return txtBody_; }
    // Hidden: the body as it was before ROT13 decoding.
    QPlainTextEdit* txtOriginal() const { return txtOriginal_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* widget, int left, int top, int width, int height);

    QWidget* pic101_ = nullptr;
    QWidget* pic102_ = nullptr;
    QLabel* labels_[4] = {};
    QLineEdit* txtFrom_ = nullptr;
    QLineEdit* txtTo_ = nullptr;
    QLineEdit* txtDate_ = nullptr;
    QLineEdit* txtSubj_ = nullptr;
    QPlainTextEdit* txtBody_ = nullptr;
    QPlainTextEdit* txtOriginal_ = nullptr;
};

} // namespace rilo::ui
