#include "ViewerNavigator.h"

#include "AreaLabels.h"
#include "MessageCommands.h"
#include "store/MessageInfo.h"

#include "OpenSession.h"

#include "store/SessionCodes.h"
#include "store/TextHelpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;
namespace msgstatus = store::msgstatus;
namespace areastatus = store::areastatus;

// A UU-encoded attachment starts with this line.
const QString kAttachmentStart = u"begin 644"_s;

} // namespace

ViewerNavigator::ViewerNavigator(OpenSession& session)
    : session_(session) {}

ShownMessage ViewerNavigator::show() {
    ShownMessage shown;
    store::NavigationSet& set = session_.navigation();
    if (!set.hasCurrent())
        return shown;

    // Step forward and back over the neighbours, then return to the shown record.
    shown.next = true;
    shown.previous = true;
    set.moveNext();
    if (set.atEnd())
        shown.next = false;
    set.movePrevious();
    set.movePrevious();
    if (set.atStart())
        shown.previous = false;
    set.moveNext();
    shown.position = u"%1/%2"_s.arg(set.position() + 1).arg(set.size());

    describeInto(shown, set.current());
    return shown;
}

ShownMessage ViewerNavigator::describe(qint64 key) {
    ShownMessage shown;
    describeInto(shown, key);
    return shown;
}

void ViewerNavigator::describeInto(ShownMessage& shown, qint64 key) {
    shown.message = session_.database().message(key);
    if (!shown.message)
        return;
    const store::MessageRecord& m = *shown.message;

    shown.caption = m.subj + u" - "_s + session_.record().bbsName;
    shown.date = longDate(m.date);
    // The time as the packet gave it, in the writer's zone when the packet told it.
    if (!shown.date.isEmpty())
        shown.date += u' ' + m.date.time().toString(u"HH:mm"_s);
    if (const auto info = store::MessageInfo::load(session_.database().database(), m.index);
        info && !info->zone.isEmpty() && !shown.date.isEmpty())
        shown.date += u" (UTC"_s + info->zone + u')';
    shown.addSender = m.from != store::kEverybody;
    shown.addRecipient = m.to != store::kEverybody;
    shown.saveAttachments = m.body.contains(kAttachmentStart);
    shown.chainPrevious = m.chainPrev > 0;
    shown.chainNext = m.chainNext > 0;
    shown.privateMark = privateAsShown(m.status);

    if (const auto area = session_.database().findAreaByNbr(m.area)) {
        shown.areaName = AreaLabels(session_.areas()).label(*area);
        constexpr int bothKinds = areastatus::PublicAllowed | areastatus::PrivateAllowed;
        const bool manageable = (area->status & areastatus::Manageable) != 0;
        shown.deleteMessage =
            manageable ||
            (m.folder == store::folder::Incoming &&
             MessageCommands::deletesHereOnly(session_.record().format, area->status));
        shown.move = manageable;
        // Only a received message in the inbox has a private mark the mail system can change.
        shown.togglePrivate = manageable && m.folder == store::folder::Incoming &&
                              (area->status & bothKinds) == bothKinds;
    }
}

bool ViewerNavigator::previous() {
    store::NavigationSet& set = session_.navigation();
    if (set.position() <= 0 || set.isEmpty())
        return false;
    set.movePrevious();
    return true;
}

bool ViewerNavigator::next() {
    store::NavigationSet& set = session_.navigation();
    if (set.position() + 1 >= set.size())
        return false;
    set.moveNext();
    return true;
}

bool ViewerNavigator::chainNext() {
    return followChain(true);
}

bool ViewerNavigator::chainPrevious() {
    return followChain(false);
}

bool ViewerNavigator::followChain(bool forward) {
    store::NavigationSet& set = session_.navigation();
    if (!set.hasCurrent())
        return false;
    const auto m = session_.database().message(set.current());
    if (!m)
        return false;
    // The set's order decides which of the matches comes first in the search direction.
    const QSet<qint64> matches = chainKeys(*m, forward);
    if (matches.isEmpty())
        return false;
    const auto test = [&matches](qint64 key) { return matches.contains(key); };
    return forward ? set.findNext(test) : set.findPrevious(test);
}

QSet<qint64> ViewerNavigator::chainKeys(const store::MessageRecord& message, bool forward) {
    const int number = forward ? message.chainNext : message.chainPrev;
    QSet<qint64> matches;
    if (number <= 0)
        return matches;
    store::Statement s = session_.database().database().prepare(
        R"(SELECT "Index" FROM "Messages" WHERE "Area" = ? AND "Nbr" = ?)");
    s.bindAll(message.area, number);
    while (s.next())
        matches.insert(s.columnInt64(0));
    return matches;
}

QString ViewerNavigator::longDate(const QDateTime& date) {
    if (!date.isValid())
        return {};
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QDate day = date.date();
    // The locale's long format may already lead with the weekday; it is written once, in its
    // standalone form ("tiistai", not "tiistaina").
    QString format = finnish.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(u"d{4}[,\\s]*"_s);
    format.remove(weekday);
    return finnish.standaloneDayName(day.dayOfWeek(), QLocale::LongFormat) + u' ' +
           finnish.toString(day, format.trimmed());
}

bool ViewerNavigator::privateAsShown(int status) {
    bool shownPrivate = (status & msgstatus::Private) != 0;
    if (status & msgstatus::PrivateChanged)
        shownPrivate = !shownPrivate;
    if (status & msgstatus::MovePrivateChanged)
        shownPrivate = !shownPrivate;
    return shownPrivate;
}

} // namespace rilo::session
