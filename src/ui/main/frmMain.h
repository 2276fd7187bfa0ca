#pragma once

#include <QMainWindow>

namespace rilo::ui {

// The main window: folder tree, message list and the commands on them.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
};

} // namespace rilo::ui
