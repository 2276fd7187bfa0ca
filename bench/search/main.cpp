// rilo-bench-search: the keyword search of the search window against grep on the same bodies.
//
//   rilo-bench-search bodies SESSION.dks OUTFILE
//       writes the bodies of the session's incoming messages, as stored, to OUTFILE (UTF-8)
//   rilo-bench-search time SESSION.dks BODYFILE KEYWORD [ROUNDS]
//       ROUNDS times each (default 5), in turn: "grep -c -i KEYWORD BODYFILE" as a process, and
//       the search the window runs (slices from the event loop, hits kept as the list keeps
//       them). Prints the medians, the time to the first hit and the ratio search / grep.
//   rilo-bench-search memory SESSION.dks KEYWORD
//       the peak resident memory of one search above that of the open session
//
// grep runs with LC_ALL=C.UTF-8, so that it folds ä and Ä as the search does.

#include "session/MessageSearch.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

int fail(const QString& text) {
    std::fprintf(stderr, "rilo-bench-search: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// User and system CPU seconds of this process or of its waited-for children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const QByteArray& field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int writeBodies(const QString& sessionPath, const QString& outPath) {
    store::SessionDatabase db(sessionPath);
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(u"cannot write %1"_s.arg(outPath));
    store::Statement s = db.database().prepare(
        u"SELECT \"Body\" FROM \"Messages\" WHERE \"Folder\" = %1"_s.arg(store::folder::Incoming));
    qint64 count = 0;
    while (s.next()) {
        out.write(s.columnText(0).toUtf8());
        out.write("\r\n");
        ++count;
    }
    std::printf("%lld bodies, %lld bytes\n", count, qint64(out.size()));
    return 0;
}

struct WindowRun {
    double seconds = 0;
    double cpu = 0;
    double firstHit = -1;
    qsizetype hits = 0;
};

// The search as the window runs it: slices from the event loop, every hit kept.
WindowRun searchAsWindow(store::SessionDatabase& db, const QString& keyword) {
    session::SearchCriteria criteria;
    criteria.keyword = keyword;
    session::MessageSearch search(db, criteria);
    QList<session::SearchHit> kept;
    WindowRun run;
    QElapsedTimer timer;
    QEventLoop loop;
    QObject::connect(&search, &session::MessageSearch::hitsFound, &loop,
                     [&](const QList<session::SearchHit>& hits) {
                         if (run.firstHit < 0)
                             run.firstHit = double(timer.nsecsElapsed()) / 1e9;
                         kept.append(hits);
                     });
    QObject::connect(&search, &session::MessageSearch::finished, &loop, &QEventLoop::quit);
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    timer.start();
    search.start();
    loop.exec();
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    run.hits = kept.size();
    return run;
}

int timeSearch(const QString& sessionPath, const QString& bodyPath, const QString& keyword,
               int rounds) {
    store::SessionDatabase db(sessionPath);
    QList<double> grepTimes;
    QList<double> grepCpu;
    QList<double> searchTimes;
    QList<double> searchCpu;
    QList<double> firstHits;
    QByteArray grepCount;
    qsizetype hits = 0;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    for (int round = 0; round < rounds; ++round) {
        QProcess grep;
        grep.setProcessEnvironment(environment);
        const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer timer;
        timer.start();
        grep.start(u"grep"_s, {u"-c"_s, u"-i"_s, keyword, bodyPath});
        if (!grep.waitForFinished(-1) || grep.exitStatus() != QProcess::NormalExit)
            return fail(u"grep did not run"_s);
        grepTimes.append(double(timer.nsecsElapsed()) / 1e9);
        grepCpu.append(cpuSeconds(RUSAGE_CHILDREN) - childCpu);
        grepCount = grep.readAllStandardOutput().trimmed();

        const WindowRun run = searchAsWindow(db, keyword);
        searchTimes.append(run.seconds);
        searchCpu.append(run.cpu);
        firstHits.append(run.firstHit);
        hits = run.hits;
    }
    const double grepMedian = median(grepTimes);
    const double searchMedian = median(searchTimes);
    const double grepCpuMedian = median(grepCpu);
    const double searchCpuMedian = median(searchCpu);
    const double firstHit = median(firstHits);
    const QByteArray firstHitText =
        firstHit < 0 ? QByteArrayLiteral("none") : QByteArray::number(firstHit, 'f', 3) + " s";
    std::printf("keyword %s: grep -c -i %s lines, search %lld messages\n"
                "  wall  grep %.3f s  search %.3f s  ratio %.2f   first hit %s\n"
                "  cpu   grep %.3f s  search %.3f s  ratio %.2f\n",
                keyword.toLocal8Bit().constData(), grepCount.constData(), qint64(hits), grepMedian,
                searchMedian, grepMedian > 0 ? searchMedian / grepMedian : 0,
                firstHitText.constData(), grepCpuMedian, searchCpuMedian,
                grepCpuMedian > 0 ? searchCpuMedian / grepCpuMedian : 0);
    return 0;
}

int measureMemory(const QString& sessionPath, const QString& keyword) {
    store::SessionDatabase db(sessionPath);
    db.session();
    const qint64 open = statusKb("VmRSS");
    // Resets the peak to the present size (Linux 4.0 and later).
    QFile clear(u"/proc/self/clear_refs"_s);
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return fail(u"cannot reset the peak memory"_s);
    clear.close();
    const WindowRun run = searchAsWindow(db, keyword);
    const qint64 peak = statusKb("VmHWM");
    std::printf("keyword %-16s open session %.1f MiB  peak during search %.1f MiB  "
                "above open %.1f MiB (%lld messages kept)\n",
                keyword.toLocal8Bit().constData(), double(open) / 1024, double(peak) / 1024,
                double(peak - open) / 1024, qint64(run.hits));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == u"bodies")
            return writeBodies(args[1], args[2]);
        if ((args.size() == 4 || args.size() == 5) && args[0] == u"time")
            return timeSearch(args[1], args[2], args[3], args.size() == 5 ? args[4].toInt() : 5);
        if (args.size() == 3 && args[0] == u"memory")
            return measureMemory(args[1], args[2]);
    } catch (const store::DatabaseError& error) {
        return fail(error.detail());
    }
    std::fprintf(stderr, "usage: rilo-bench-search bodies SESSION.dks OUTFILE\n"
                         "       rilo-bench-search time SESSION.dks BODYFILE KEYWORD [ROUNDS]\n"
                         "       rilo-bench-search memory SESSION.dks KEYWORD\n");
    return 2;
}
