#include "SearchCommand.h"

#include "session/MessageSearch.h"
#include "session/ShortDate.h"
#include "store/SessionDatabase.h"

#include <QHash>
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

QString hitLine(const session::SearchHit& hit, const QHash<int, QString>& areaNames) {
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QDateTime& date = hit.row.date;
    const QString when = date.isValid() ? session::shortDate(date.date()) + u' ' +
                                              finnish.toString(date.time(), QLocale::ShortFormat)
                                        : QString();
    return QStringList{QString::number(hit.row.nbr), areaNames.value(hit.area), when, hit.row.from,
                       hit.row.subj}
        .join(u'\t');
}

} // namespace

QString searchUsage() {
    return u"rilo-cli search ISTUNTOTIEDOSTO [--keyword TEKSTI] [--area ALUE] [--from NIMI]\n"
           "         [--to NIMI] [--subject TEKSTI] [--before P.K.VVVV | --after P.K.VVVV |"
           " --on P.K.VVVV]"_s;
}

int searchSession(const QStringList& args) {
    if (args.isEmpty() || args[0].startsWith(u"--"_s))
        return usageError();
    const QString path = args[0];
    session::SearchCriteria criteria;
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError();
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == u"--keyword") {
            criteria.keyword = value;
        } else if (option == u"--area") {
            criteria.areaName = value;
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
        if (!criteria.areaName.isEmpty() && !db.findAreaByName(criteria.areaName)) {
            printError(u"Istunnossa ei ole aluetta \"%1\"."_s.arg(criteria.areaName));
            return 1;
        }
        QHash<int, QString> areaNames;
        for (const store::AreaRecord& area : db.areas())
            areaNames.insert(area.nbr, area.name);
        session::MessageSearch search(db, criteria);
        search.run([&areaNames](const session::SearchHit& hit) {
            std::printf("%s\n", hitLine(hit, areaNames).toLocal8Bit().constData());
        });
        return 0;
    } catch (const store::DatabaseError& error) {
        printError(u"Istuntoa %1 ei voitu avata: %2"_s.arg(error.path(), error.detail()));
        return 1;
    }
}

} // namespace rilo::cli
