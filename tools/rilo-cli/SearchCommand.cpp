#include "SearchCommand.h"

#include "session/AreaLabels.h"
#include "session/MessageSearch.h"
#include "session/ShortDate.h"
#include "store/SessionDatabase.h"

#include <QLocale>

#include <cstdio>

namespace rilo::cli {
namespace {

using namespace Qt::StringLiterals;
using DateRule = session::SearchCriteria::DateRule;

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int usageError() {
    printError(u"Käyttö: "_s + searchUsage());
    return 2;
}

QString hitLine(const session::SearchHit& hit, const session::AreaLabels& areas) {
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QDateTime& date = hit.row.date;
    const QString when = date.isValid() ? session::shortDate(date.date()) + u' ' +
                                              finnish.toString(date.time(), QLocale::ShortFormat)
                                        : QString();
    return QStringList{QString::number(hit.row.nbr), areas.label(hit.area), when, hit.row.from,
                       hit.row.subj}
        .join(u'\t');
}

} // namespace

QString searchUsage() {
    return u"rilo-cli search ISTUNTOTIEDOSTO [--keyword TEKSTI] [--area NUMERO|NIMI] [--from "
           u"NIMI]\n"
           "         [--to NIMI] [--subject TEKSTI] [--before P.K.VVVV | --after P.K.VVVV |"
           " --on P.K.VVVV]"_s;
}

int searchSession(const QStringList& args) {
    if (args.isEmpty() || args[0].startsWith(u"--"_s))
        return usageError();
    const QString path = args[0];
    session::SearchCriteria criteria;
    QString area;
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == u"--keyword") {
            criteria.keyword = value;
        } else if (option == u"--area") {
            area = value;
        } else if (option == u"--from") {
            criteria.from = value;
        } else if (option == u"--to") {
            criteria.to = value;
        } else if (option == u"--subject") {
            criteria.subject = value;
        } else if (option == u"--before" || option == u"--after" || option == u"--on") {
            if (criteria.dateRule != DateRule::Any)
                return usageError();
            const std::optional<QDate> date = session::readShortDate(value);
            if (!date) {
                printError(
                    u"Päiväys \"%1\" ei kelpaa. Kirjoita päiväys muodossa p.k.vvvv."_s.arg(value));
                return 2;
            }
            criteria.date = *date;
            criteria.dateRule = option == u"--before"  ? DateRule::Before
                                : option == u"--after" ? DateRule::After
                                                       : DateRule::On;
        } else {
            return usageError();
        }
    }

    try {
        store::SessionDatabase db(path);
        const session::AreaLabels areas(db.areas());
        if (!area.isEmpty()) {
            const QList<store::AreaRecord> found = areas.find(area);
            if (found.isEmpty()) {
                printError(u"Istunnossa ei ole aluetta \"%1\"."_s.arg(area));
                return 1;
            }
            if (found.size() > 1) {
                QStringList numbers;
                for (const store::AreaRecord& named : found)
                    numbers.append(QString::number(named.nbr));
                printError(u"Istunnossa on %1 aluetta nimeltä \"%2\" (numerot %3). Anna alueen "
                           u"numero."_s.arg(found.size())
                               .arg(area, numbers.join(u", "_s)));
                return 1;
            }
            criteria.area = found.first().nbr;
        }
        session::MessageSearch search(db, criteria);
        search.run([&areas](const session::SearchHit& hit) {
            std::printf("%s\n", hitLine(hit, areas).toLocal8Bit().constData());
        });
        return 0;
    } catch (const store::DatabaseError& error) {
        printError(u"Istuntoa %1 ei voitu avata: %2"_s.arg(error.path(), error.detail()));
        return 1;
    }
}

} // namespace rilo::cli
