#pragma once

#include <QString>
#include <QStringList>

namespace rilo::compose {

// A shown message as it is saved to a file or printed.
struct MessageSheet {
    QString bbsName;
    QString date;
    QString from;
    QString to;
    QString subject;
    // Lines separated by "\n" or CR LF.
    QString body;

    // The six header lines: the mail system, date, sender, recipient, subject and an empty line,
    // each label padded to 13 characters before ": ".
    QStringList headerBlock() const;
    // The body, after the header block when withHeaders; every line ends with CR LF.
    QString text(bool withHeaders) const;
};

} // namespace rilo::compose
