// rilo-bench-list: how long the main window takes to list an area of a big session, against
// the bare list query on the same connection.
//
//   rilo-bench-list SESSION.dks [ROUNDS]
//
// For the area with the most messages it times, ROUNDS times each (default 5), in turn:
//   query   the list query alone: prepare, step through every row, read its eight columns;
//   list    FolderListing::list for the area node plus filling the list's model;
// once in message-number order and once sorted by subject. Prints the medians and the ratio.

#include "session/FolderListing.h"
#include "session/OpenSession.h"
#include "session/SortOrder.h"
#include "store/Clock.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/main/MessageListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace rilo;

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

struct BusiestArea {
    QString name;
    int nbr = 0;
    int count = 0;
};

BusiestArea busiestArea(session::OpenSession& session) {
    store::Statement s = session.database().database().prepare(
        R"(SELECT "Area", count(*) AS n FROM "Messages" WHERE "Folder" = 0 GROUP BY "Area" )"
        R"(ORDER BY n DESC LIMIT 1)");
    BusiestArea busiest;
    if (!s.next())
        return busiest;
    busiest.nbr = s.columnInt(0);
    busiest.count = s.columnInt(1);
    if (const auto area = session.database().findAreaByNbr(busiest.nbr))
        busiest.name = area->name;
    return busiest;
}

// The list query by itself, as the listing runs it for an area node.
double timeQuery(session::OpenSession& session, int area, const session::SortOrder& order) {
    QElapsedTimer timer;
    timer.start();
    store::Statement s = session.database().database().prepare(
        QStringLiteral(R"(SELECT "Index", "Subj", "From", "To", "Date", "Nbr", "Read", "Status" )"
                       R"(FROM "Messages" WHERE "Folder" = 0 AND "Area" = %1 ORDER BY %2)")
            .arg(area)
            .arg(order.orderBy()));
    qint64 sum = 0;
    while (s.next()) {
        sum += s.columnInt64(0) + s.columnText(1).size() + s.columnText(2).size() +
               s.columnText(3).size() + s.columnText(4).size() + s.columnInt(5) + s.columnInt(6) +
               s.columnInt(7);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (sum == 42)
        std::puts("");
    return seconds;
}

double timeListing(session::OpenSession& session, store::SettingsStore& settings,
                   ui::MessageListModel& model, const QString& areaName) {
    QElapsedTimer timer;
    timer.start();
    // A click on another node first, so that the area's listing rebuilds the navigation set as
    // the first click on an area does.
    session.setLastFolder(-1);
    session::FolderListing lister(session, settings);
    session::Listing listing = lister.list(session::NodeKind::Area, areaName);
    model.setRows(std::move(listing.rows), false);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: rilo-bench-list SESSION.dks [ROUNDS]\n");
        return 2;
    }
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    QTemporaryDir home;
    store::SettingsStore settings(home.filePath(QStringLiteral("rilo.ini")));
    session::OpenSession session(args[1]);
    const BusiestArea area = busiestArea(session);
    std::printf("area %d \"%s\": %d messages\n", area.nbr, qPrintable(area.name), area.count);
    const store::SystemClock clock;
    ui::MessageListModel model(clock);

    for (const int item : {4, 0}) {
        session::SortOrder order;
        order.item = item;
        settings.save(store::settings::MessagesSortedBy, order.toSetting());
        QList<double> query;
        QList<double> listing;
        for (int round = 0; round < rounds; ++round) {
            query.append(timeQuery(session, area.nbr, order));
            listing.append(timeListing(session, settings, model, area.name));
        }
        const double q = median(query);
        const double l = median(listing);
        std::printf("%-22s query %.3f s  listing %.3f s  ratio %.2f (target <= 2.0)\n",
                    qPrintable(order.toSetting()), q, l, q > 0 ? l / q : 0.0);
    }
    return 0;
}
