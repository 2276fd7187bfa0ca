#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace rilo::bench {

class Random;

struct PlannedArea {
    int nbr = 0;
    QString shortName;
    QString longName;
    // OMEN area flags: 1 writable, 2 manageable, 4 private, 8 public, 32 aliases, 64 selected.
    int omenFlags = 0;
};

// One message of the packet, decided before any text is written so that reply chains can point
// forwards as well as backwards.
struct PlannedMessage {
    static constexpr int Everybody = -1;

    int area = 0; // index into PacketPlan::areas()
    int nbr = 0;
    int refNbr = 0;  // the message this one answers, 0 when none
    int nextNbr = 0; // the first answer to this one within the packet, 0 when none
    int from = 0;    // index into PacketPlan::people()
    int to = Everybody;
    int subject = 0; // index into FinnishCorpus::subjects()
    bool reply = false;
    char status = ' '; // QWK status character
    int minutesBeforePacket = 0;
    int lines = 0; // body lines wanted, greeting and signature included
    // Long fields that the writing program also carried in extended header lines.
    bool extendedFrom = false;
    bool extendedTo = false;
    bool extendedSubject = false;
};

struct SystemIdentity {
    QString bbsName;
    QString sysop;
    QString city;
    QString phone;
    QString user;
    QDateTime created;
};

// The whole content of a generated packet apart from the message texts: the system, its areas,
// the people who write, and every message's fields. The same seed gives the same plan.
class PacketPlan {
public:
    // Longest name or subject a header field holds; longer ones may get an extended line.
    static constexpr int HeaderFieldLength = 25;
    // Longest value an extended header line holds.
    static constexpr int ExtendedValueLength = 60;

    PacketPlan(int messageCount, int areaCount, std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }
    const SystemIdentity& system() const { return system_; }
    const QList<PlannedArea>& areas() const { return areas_; }
    const QStringList& people() const { return people_; }
    const QList<PlannedMessage>& messages() const { return messages_; }

    QString subjectOf(const PlannedMessage& message) const;
    QDateTime dateOf(const PlannedMessage& message) const;

private:
    void planSystem(Random& random);
    void planPeople(Random& random);
    void planAreas(int areaCount);
    void planMessages(int messageCount, Random& random);
    void planArea(int area, int count, Random& random);
    int pickPerson(Random& random) const;
    static char pickStatus(bool personal, Random& random);
    static int pickLineCount(Random& random);

    std::uint64_t seed_;
    SystemIdentity system_;
    QList<PlannedArea> areas_;
    QStringList people_;
    QList<PlannedMessage> messages_;
};

} // namespace rilo::bench
