// rilo-bench-import: measures the packet import against a minimal importer. Each mode runs in a
// process of its own, so that the peak memory printed belongs to that mode alone.
//
//   rilo-bench-import baseline MESSAGES.DAT SESSION.dks
//   rilo-bench-import import PACKET [SESSION.dks]
//
// Standard output: the import's session path, "N messages" (the rows stored) and, last,
// "elapsed S s, peak memory K kB". Counting the stored rows is not part of the figures.

#include "BaselineImport.h"
#include "PacketImport.h"
#include "RunReport.h"
#include "store/Database.h"
#include "store/SessionDatabase.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "rilo-bench-import: %s\n", text.toLocal8Bit().constData());
}

int usage() {
    printError(u"usage: rilo-bench-import baseline MESSAGES.DAT SESSION.dks\n"
               u"       rilo-bench-import import PACKET [SESSION.dks]"_s);
    return 2;
}

int runBaseline(const rilo::bench::RunReport& report, const QString& messages,
                const QString& session) {
    const auto result = rilo::bench::BaselineImport::run(messages, session);
    if (!result.ok) {
        printError(result.error);
        return 1;
    }
    const auto figures = report.take();
    std::printf("%d messages\n", result.messages);
    rilo::bench::RunReport::print(figures);
    return 0;
}

int runImport(const rilo::bench::RunReport& report, const QString& packet, const QString& session) {
    rilo::bench::PacketImport import;
    const auto result = import.run(packet, session);
    if (!result.ok) {
        printError(result.error);
        return 1;
    }
    const auto figures = report.take();
    std::printf("%s\n", result.sessionPath.toLocal8Bit().constData());
    try {
        rilo::store::SessionDatabase stored(result.sessionPath);
        std::printf("%d messages\n", stored.messageCount());
    } catch (const rilo::store::DatabaseError& error) {
        printError(error.detail());
        return 1;
    }
    rilo::bench::RunReport::print(figures);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const rilo::bench::RunReport report;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"rilo"_s);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == u"baseline")
        return runBaseline(report, args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == u"import")
        return runImport(report, args[1], args.size() == 3 ? args[2] : QString());
    return usage();
}
