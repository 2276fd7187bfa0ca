#include "store/AppFolders.h"
#include "ui/main/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rilo"));
    QApplication::setApplicationVersion(QStringLiteral(RILO_VERSION));

    rilo::store::AppFolders folders;
    folders.ensureExists();

    rilo::ui::frmMain window;
    window.show();
    return QApplication::exec();
}
