// Times arranging an area's list as threads: N messages, most of them answers to an earlier
// one as in real packets, some answering messages the packet does not hold.
#include "session/MessageThreads.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>

using rilo::session::MessageThreads;
using rilo::session::ThreadItem;
using rilo::session::ThreadOrder;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 10000;
    const int rounds = arguments.size() > 2 ? arguments.at(2).toInt() : 20;
    if (count <= 0 || rounds <= 0) {
        std::fprintf(stderr, "Käyttö: rilo-bench-threads [VIESTEJÄ] [KIERROKSIA]\n");
        return 2;
    }
    std::mt19937 random(1);
    QList<ThreadItem> items;
    items.reserve(count);
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        ThreadItem item;
        item.area = 1;
        item.nbr = 1000 + i;
        item.date = start.addSecs(qint64(i) * 97);
        item.read = random() % 3 == 0;
        const unsigned roll = random() % 100;
        if (i > 0 && roll < 55)
            item.chainPrev =
                1000 + int(random() % unsigned(std::min(i, 200))) + std::max(0, i - 200);
        else if (roll < 60)
            item.chainPrev = 1000 - 1 - int(random() % 500);
        items.append(item);
    }
    QList<qint64> times;
    int roots = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const MessageThreads threads(items, round % 2 ? ThreadOrder::NewestMessage
                                                      : ThreadOrder::FirstMessage);
        times.append(timer.nsecsElapsed());
        roots = int(threads.roots().size());
    }
    std::sort(times.begin(), times.end());
    std::printf("%d viestiä, %d ketjua: pienin %.2f ms, mediaani %.2f ms, suurin %.2f ms\n", count,
                roots, double(times.first()) / 1e6, double(times.at(times.size() / 2)) / 1e6,
                double(times.last()) / 1e6);
    return 0;
}
