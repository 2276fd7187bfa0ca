#include "PacketPlan.h"

#include "FinnishCorpus.h"
#include "Random.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

// Messages of an area are spread over this many days before the packet was made.
constexpr int kSpanMinutes = 40 * 24 * 60;
// How far back an answer looks for the message it answers.
constexpr int kReplyWindow = 25;
// Share of messages that answer an earlier one of the packet, as in real packets (about 60 %).
constexpr int kAnswerPercent = 60;
// Of those, the share that carries on a conversation at its newest message, which makes chains.
constexpr int kCarryOnPercent = 75;
// Conversations an area keeps going at a time.
constexpr int kOpenThreads = 4;
// Longest reply chain, the first message included.
constexpr int kMaxChainDepth = 20;
// Every this many people, one with a name too long for a QWK header.
constexpr int kLongNameEvery = 7;
constexpr int kRegularPeople = 200;

} // namespace

PacketPlan::PacketPlan(int messageCount, int areaCount, std::uint64_t seed)
    : seed_(seed) {
    Random random(seed);
    planSystem(random);
    planPeople(random);
    planAreas(areaCount);
    planMessages(messageCount, random);
}

QString PacketPlan::subjectOf(const PlannedMessage& message) const {
    const QString subject = FinnishCorpus::subjects()[message.subject];
    if (!message.reply)
        return subject;
    return (u"Re: "_s + subject).left(ExtendedValueLength);
}

QDateTime PacketPlan::dateOf(const PlannedMessage& message) const {
    return system_.created.addSecs(-60LL * message.minutesBeforePacket);
}

void PacketPlan::planSystem(Random& random) {
    system_.bbsName = random.pick(FinnishCorpus::bbsNames());
    system_.sysop = random.pick(FinnishCorpus::sysops());
    system_.city = random.pick(FinnishCorpus::cities());
    system_.phone = u"0%1-%2 %3"_s.arg(random.between(2, 99))
                        .arg(random.between(100, 999))
                        .arg(random.between(1000, 9999));
    // A late-1990s evening: the years of the mail packets.
    const QDate day = QDate(1998, 9, 1).addDays(random.below(300));
    system_.created =
        QDateTime(day, QTime(random.between(18, 23), random.below(60), random.below(60)), Qt::UTC);
}

void PacketPlan::planPeople(Random& random) {
    QSet<QString> seen;
    int longName = 0;
    while (people_.size() < kRegularPeople) {
        if (people_.size() % kLongNameEvery == kLongNameEvery - 1 &&
            longName < FinnishCorpus::longNames().size()) {
            people_.append(FinnishCorpus::longNames()[longName++]);
            continue;
        }
        const QString name = random.pick(FinnishCorpus::firstNames()) + u' ' +
                             random.pick(FinnishCorpus::surnames());
        if (seen.contains(name))
            continue;
        seen.insert(name);
        people_.append(name);
    }
    // The packet's owner: one of the regular names, somewhat active.
    system_.user = people_[random.between(10, 30) / kLongNameEvery * kLongNameEvery];
}

void PacketPlan::planAreas(int areaCount) {
    const QList<AreaName>& names = FinnishCorpus::areaNames();
    // The last fifth of the areas get numbers above 255, as on big systems.
    const int high = areaCount / 5;
    for (int a = 0; a < areaCount; ++a) {
        PlannedArea area;
        area.nbr = a < areaCount - high ? a + 1 : 300 + 3 * (a - (areaCount - high));
        const AreaName& name = names[a % names.size()];
        const int round = a / static_cast<int>(names.size());
        const QString suffix = round == 0 ? QString() : u" %1"_s.arg(round + 1);
        area.shortName = name.shortName.left(16 - static_cast<int>(suffix.size())) + suffix;
        area.longName = name.longName + suffix;
        area.omenFlags = 1 | 2 | 4 | 8 | 64;
        if (a % 7 == 6)
            area.omenFlags &= ~(1 | 2); // read only
        if (a % 5 == 4)
            area.omenFlags &= ~4; // public messages only
        if (a % 9 == 8)
            area.omenFlags |= 32;
        areas_.append(area);
    }
}

void PacketPlan::planMessages(int messageCount, Random& random) {
    // Some areas are busy, most are quiet, the first one is the busiest.
    QList<int> cumulative;
    int total = 0;
    for (int a = 0; a < areas_.size(); ++a) {
        total += (a == 0 ? 4 : 1) * random.between(1, 9);
        cumulative.append(total);
    }
    QList<int> counts(areas_.size(), 0);
    for (int i = 0; i < messageCount; ++i) {
        const int r = random.below(total);
        const auto it = std::upper_bound(cumulative.cbegin(), cumulative.cend(), r);
        ++counts[static_cast<int>(it - cumulative.cbegin())];
    }
    messages_.reserve(messageCount);
    for (int a = 0; a < areas_.size(); ++a)
        planArea(a, counts[a], random);
}

void PacketPlan::planArea(int area, int count, Random& random) {
    const int first = static_cast<int>(messages_.size());
    // The second area runs seven-digit numbers.
    int nbr = area == 1 ? 1234000 + random.below(900) : 100 + random.below(40000);
    const int subjects = static_cast<int>(FinnishCorpus::subjects().size());
    // Per message of the area: the one it answers (-1 for none) and its place in its chain.
    QList<int> parent(count, -1);
    QList<int> depth(count, 1);
    // The newest message of each conversation still going on, oldest first.
    QList<int> threadTips;
    for (int j = 0; j < count; ++j) {
        PlannedMessage m;
        m.area = area;
        m.nbr = nbr;
        nbr += random.chance(10) ? random.between(2, 6) : 1;
        const int step = std::max(1, kSpanMinutes / (count + 1));
        m.minutesBeforePacket =
            static_cast<int>(static_cast<qint64>(kSpanMinutes) * (count - j) / (count + 1)) -
            random.below(step);
        m.from = pickPerson(random);
        m.lines = pickLineCount(random);

        if (j > 0 && random.chance(kAnswerPercent)) {
            int target = !threadTips.isEmpty() && random.chance(kCarryOnPercent)
                             ? threadTips[random.below(static_cast<int>(threadTips.size()))]
                             : j - 1 - random.below(std::min(j, kReplyWindow));
            // A chain at its longest branches off from an earlier message of it instead.
            while (depth[target] >= kMaxChainDepth)
                target = parent[target];
            parent[j] = target;
            depth[j] = depth[target] + 1;
            threadTips.removeOne(target);
            threadTips.append(j);
            PlannedMessage& answered = messages_[first + target];
            m.reply = true;
            m.refNbr = answered.nbr;
            m.subject = answered.subject;
            m.to = answered.from;
            if (answered.nextNbr == 0)
                answered.nextNbr = m.nbr;
        } else if (j > 0 && random.chance(5) && messages_[first].nbr > 60) {
            // An answer to a message that is no longer in any packet.
            m.reply = true;
            m.refNbr = messages_[first].nbr - random.between(1, 50);
            m.subject = random.below(subjects);
            m.to = pickPerson(random);
            threadTips.append(j);
        } else {
            m.subject = random.below(subjects);
            threadTips.append(j);
            if (random.chance(8))
                m.to = static_cast<int>(people_.indexOf(system_.user));
            else if (random.chance(40))
                m.to = pickPerson(random);
        }
        if (threadTips.size() > kOpenThreads)
            threadTips.removeFirst();
        if (m.to == m.from)
            m.from = (m.from + 1) % static_cast<int>(people_.size());
        m.status = pickStatus(m.to != PlannedMessage::Everybody, random);

        // Most writing programs carry long fields in extended lines; some just cut them.
        m.extendedFrom = people_[m.from].size() > HeaderFieldLength && random.chance(85);
        m.extendedTo = m.to != PlannedMessage::Everybody &&
                       people_[m.to].size() > HeaderFieldLength && random.chance(85);
        m.extendedSubject = subjectOf(m).size() > HeaderFieldLength && random.chance(70);
        messages_.append(m);
    }
}

int PacketPlan::pickPerson(Random& random) const {
    // Lower indices write more: a few regulars and a long tail.
    return random.below(1 + random.below(static_cast<int>(people_.size())));
}

char PacketPlan::pickStatus(bool personal, Random& random) {
    if (personal && random.chance(40))
        return random.chance(60) ? '+' : '*';
    const int r = random.below(100);
    if (r < 60)
        return ' ';
    if (r < 93)
        return '-';
    static constexpr char rare[] = {'~', '`', '!', '#', '$', '^', '%'};
    return rare[random.below(static_cast<int>(sizeof rare))];
}

int PacketPlan::pickLineCount(Random& random) {
    // A few long articles; otherwise short to medium messages, most of them short.
    if (random.chance(3))
        return random.between(100, 350);
    return 3 + random.below(1000) * random.below(1000) / 13000;
}

} // namespace rilo::bench
