#pragma once

#include "store/PacketText.h"

#include <QList>

namespace rilo::importer {

class PacketContents;

// The texts a packet brings beside its messages, with the readable names the folder tree shows.
// QWK: the welcome, news and goodbye screens CONTROL.DAT names after its conferences ("Tervetuloa",
// "Uutiset", "Näkemiin"), the bulletins BLT-conference.number ("Tiedote 1"), NEWFILES.DAT ("Uudet
// tiedostot") and SESSION.TXT ("Istunnon tiedot"). OMEN: the bulletin files Bullet* and the
// new-files lists NFile*. Texts are read in the mail system's character set (charset as in
// Session.Charset), with CR LF line ends; a DOS end-of-file mark is dropped and empty files
// are left out.
QList<store::PacketText> qwkPacketTexts(const PacketContents& contents, int charset);
QList<store::PacketText> omenPacketTexts(const PacketContents& contents, int charset);

} // namespace rilo::importer
