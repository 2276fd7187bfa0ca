#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace rilo::store {

class Database;

// One text file a packet brought beside its messages (welcome screen, news, bulletin, list of
// new files), kept with the session in a table of its own, "PacketTexts", made when first
// written: sessions written before it still open and simply have no texts.
struct PacketText {
    qint64 id = 0;
    // The file's name in the packet ("HELLO", "BLT-1", "NEWFILES.DAT").
    QString fileName;
    // The readable name shown in the folder tree ("Tervetuloa", "Tiedote 1").
    QString title;
    // The text with CR LF line ends, ANSI sequences kept.
    QString body;

    bool operator==(const PacketText&) const = default;

    // Replaces every stored text of the session with texts, in their order.
    static void replaceAll(Database& db, const QList<PacketText>& texts);
    // The stored texts in order, without their bodies (a file list can be megabytes).
    static QList<PacketText> titles(Database& db);
    static int count(Database& db);
    // One text whole; none when it is gone.
    static std::optional<PacketText> load(Database& db, qint64 id);
};

} // namespace rilo::store
