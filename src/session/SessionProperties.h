#pragma once

#include "OpenSession.h"

#include "store/SessionRecords.h"
#include "store/SettingsStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace rilo::session {

// The facts the properties dialog shows about the open session, and the three things it lets
// the user change: the reply format, the area selection (OMEN sessions) and the e-mail area.
class SessionProperties {
public:
    struct Facts {
        QString name;     // the file name without its last four characters (".dks")
        QString location; // the file's folder, ending with "/"
        QString size;     // "1 024 kt (1 048 576 tavua)"
        int incoming = 0; // messages in the incoming folder
        int personal = 0; // of them, those addressed to the session's user
        int selectedAreas = 0;
        QString created; // long date, a blank, short time
        QString modified;
        store::SessionRecord record;
        QList<store::AreaRecord> areas; // in table order
        QStringList emailAreas;         // names of the writable areas, in table order
        QString emailArea;              // the stored e-mail area; empty when none
        // The packet the session was read from, when it is still there unchanged.
        std::optional<QString> packet;
    };

    struct Changes {
        int format = store::packetformat::Qwk;
        int charset = store::charset::Ibm;
        QList<bool> selected; // per area, in table order
        QString emailArea;
    };

    SessionProperties(OpenSession& session, store::SettingsStore& settings);

    // Throws store::DatabaseError.
    Facts load();
    // Stores the format and character set in the session record, then the e-mail area (and for
    // a QWK session the character set, which the next packet of the system is read in) in the
    // mail system's settings, then (only when the format is now OMEN) the area selection.
    // Throws store::DatabaseError.
    void save(const Changes& changes);
    // The mail system's character set was chosen in the settings: a QWK session of that system
    // takes it, so its replies go out in it. True when the session's set changed.
    // Throws store::DatabaseError.
    bool followSystemCharset();

    // "1 024 kt (1 048 576 tavua)": kilobytes rounded to a whole number, then the bytes, both
    // grouped by thousands with the Finnish separator.
    static QString sizeText(qint64 bytes);
    // The date in the Finnish long form, a blank, the time in the short form; empty when none.
    static QString dateTimeText(const QDateTime& value);

private:
    int count(const QString& condition, const QString& text = {});

    OpenSession& session_;
    store::SettingsStore& settings_;
};

} // namespace rilo::session
