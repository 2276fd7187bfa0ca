// Times arranging an area's list as threads: N messages, most of them answers to an earlier
// one as in real packets, some answering messages the packet does not hold. Three figures:
//   core    the arrangement alone (MessageThreads);
//   model   filling the list's model with threads shown, the arrangement included;
//   list    the same plus the list laying out its rows and fitting its columns;
//   step    what reading on checks after every move in the list (is an unread row left?), at its
//           worst: every row read.
//
//   rilo-bench-threads [MESSAGES] [ROUNDS]     (QT_QPA_PLATFORM=offscreen without a display)
#include "session/MessageRow.h"
#include "session/MessageThreads.h"
#include "store/Clock.h"
#include "ui/main/MessageListModel.h"
#include "ui/main/MessageListView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace rilo;
using session::MessageRow;
using session::ThreadOrder;

namespace {

QList<MessageRow> makeRows(int count) {
    std::mt19937 random(1);
    QList<MessageRow> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        MessageRow row;
        row.index = i + 1;
        row.area = 1;
        row.nbr = 1000 + i;
        row.date = start.addSecs(qint64(i) * 97);
        row.read = random() % 3 == 0;
        row.subj = QStringLiteral("Re: Viestin %1 aihe").arg(i % 700);
        row.from = QStringLiteral("Kirjoittaja %1").arg(i % 150);
        row.to = QStringLiteral("Kaikki");
        const unsigned roll = random() % 100;
        if (i > 0 && roll < 55)
            row.chainPrev =
                1000 + int(random() % unsigned(std::min(i, 200))) + std::max(0, i - 200);
        else if (roll < 60)
            row.chainPrev = 1000 - 1 - int(random() % 500);
        rows.append(row);
    }
    return rows;
}

struct Figures {
    double least = 0;
    double median = 0;
    double most = 0;
};

Figures measure(int rounds, const std::function<void(int round)>& work) {
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work(round);
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2), times.last()};
}

void print(const char* what, const Figures& f) {
    std::printf("  %-6s pienin %8.2f ms, mediaani %8.2f ms, suurin %8.2f ms\n", what, f.least,
                f.median, f.most);
}

ThreadOrder orderOf(int round) {
    return round % 2 ? ThreadOrder::NewestMessage : ThreadOrder::FirstMessage;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int rounds = arguments.size() > 2 ? arguments.at(2).toInt() : 20;
    if (count <= 0 || rounds <= 0) {
        std::fprintf(stderr, "Käyttö: rilo-bench-threads [VIESTEJÄ] [KIERROKSIA]\n");
        return 2;
    }
    const QList<MessageRow> rows = makeRows(count);
    QList<session::ThreadItem> items;
    items.reserve(count);
    for (const MessageRow& r : rows)
        items.append({r.area, r.nbr, r.chainPrev, r.date, r.read});

    int threads = 0;
    const Figures core = measure(rounds, [&](int round) {
        threads = int(session::MessageThreads(items, orderOf(round)).roots().size());
    });

    const store::SystemClock clock;
    ui::MessageListModel model(clock);
    model.setUnreadBold(true);
    const Figures filled = measure(rounds, [&](int round) {
        model.setThreading(true, orderOf(round));
        model.setRows(rows, false);
    });

    ui::MessageListView view(clock);
    view.resize(1000, 700);
    view.show();
    ui::MessageListModel& shown = *view.listModel();
    shown.setUnreadBold(true);
    const Figures listed = measure(rounds, [&](int round) {
        shown.setThreading(true, orderOf(round));
        shown.setRows(rows, false);
        view.setCurrentIndex(shown.index(0, 0));
        view.doItemsLayout();
        view.fitColumns();
    });

    QList<MessageRow> allRead = rows;
    for (MessageRow& row : allRead)
        row.read = true;
    shown.setRows(allRead, false);
    bool unread = false;
    const Figures step =
        measure(rounds, [&](int) { unread = view.anyUnreadShown(view.currentKey()) || unread; });

    std::printf("%d viestiä, %d ketjua:\n", count, threads);
    print("core", core);
    print("model", filled);
    print("list", listed);
    print("step", step);
    if (unread)
        return 1;
    return 0;
}
