#pragma once

#include "store/MessageInfo.h"

#include <QString>

namespace rilo::importer {

class Cp437Text;

// The machine lines some systems put at the very start of a message text, each "@TAG: value"
// on a line of its own and in any order: "@MSGID:" (the message's identifier), "@REPLY:" (the
// identifier of the message answered), "@TZ:" (the writer's time zone as a hexadecimal zone
// code), "@VIA:" (the route) and "@REPLYTO:" (an address for answers). Only the lines before
// the first other line count: the same text further down is text.
struct KludgeLines {
    store::MessageInfo info;
    bool found = false;

    // Takes the lines, each with its line end (CR LF, LF or CR), from the start of text.
    static KludgeLines take(QString& text);
    // The same on a text not yet decoded.
    static KludgeLines take(Cp437Text& text);

    // A zone code of the "@TZ:" line as an offset from UTC: "41E0" (a US zone, 480 minutes
    // west) is "-08:00", "903C" (60 minutes east, summer time) "+02:00", "0078" (the minutes
    // themselves) "+02:00". Empty when the code is no zone.
    static QString zoneOffset(QStringView code);
    // Minutes east of UTC as "+02:00" or "-05:30".
    static QString offsetText(int minutes);
};

} // namespace rilo::importer
