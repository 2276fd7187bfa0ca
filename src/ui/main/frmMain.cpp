#include "frmMain.h"

namespace rilo::ui {

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("rilo"));
}

} // namespace rilo::ui
