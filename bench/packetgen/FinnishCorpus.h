#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rilo::bench {

struct AreaName {
    // At most 16 characters: the length an OMEN system file holds.
    QString shortName;
    QString longName;
};

// The Finnish names, subjects and sentences that generated packets are made of. Texts keep to
// characters that code page 437 holds.
class FinnishCorpus {
public:
    static const QStringList& firstNames();
    static const QStringList& surnames();
    // Names longer than a QWK header's 25 characters.
    static const QStringList& longNames();
    // Plain ASCII: these go into fields that readers take without conversion.
    static const QStringList& bbsNames();
    static const QStringList& sysops();
    static const QStringList& cities();
    static const QList<AreaName>& areaNames();
    // At most 60 characters each; some are longer than 25.
    static const QStringList& subjects();
    static const QStringList& sentences();
    // "%1" stands for the first name of the addressee.
    static const QStringList& personalGreetings();
    static const QStringList& commonGreetings();
    // "%1" stands for the first name of the writer.
    static const QStringList& closings();
    static const QStringList& taglines();
};

} // namespace rilo::bench
