// rilo-bench-tree: how long the main window takes to open a session, from the open command to
// the folder tree filled with its counts and painted.
//
//   rilo-bench-tree SESSION.dks [ROUNDS]
//
// Times, ROUNDS times (default 3), a new main window opening the session (BuildFolderTree) and
// the event loop painting it once. Prints each round and the median in milliseconds.
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

using namespace rilo;

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Messages go to standard error, so a failed open shows and is not timed as a success.
class ConsoleDialogs : public store::Dialogs {
public:
    void message(const QString& text, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    Answer ask(const QString& text, Icon icon, bool) override {
        message(text, icon);
        return Answer::No;
    }
    std::optional<QString> saveFileName(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileRequest&) override { return std::nullopt; }
};

int countItems(const QTreeWidgetItem* item) {
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i)
        count += countItems(item->child(i));
    return count;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: rilo-bench-tree SESSION.dks [ROUNDS]\n");
        return 2;
    }
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;
    QTemporaryDir home;
    qputenv("RILO_HOME", home.path().toUtf8());
    store::AppFolders folders;
    if (!folders.ensureExists())
        return 1;
    store::SettingsStore settings(folders.settingsFile());
    ConsoleDialogs dialogs;
    store::QtProcessRunner runner;
    store::SystemClock clock;

    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        ui::frmMain window(ui::MainWindowServices{folders, settings, dialogs, runner, clock});
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        if (!window.BuildFolderTree(args[1]))
            return 1;
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        times.append(ms);
        const QTreeWidget* tree = window.folderTree();
        int items = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            items += countItems(tree->topLevelItem(i));
        std::printf("round %d: %.1f ms, %d tree items\n", round + 1, ms, items);
    }
    std::printf("median %.1f ms over %d rounds\n", median(times), rounds);
    return 0;
}
