#pragma once

namespace rilo::store {

// Messages.Folder
namespace folder {
inline constexpr int Incoming = 0;
inline constexpr int Outbox = 1;
inline constexpr int Sent = 2;
inline constexpr int Deleted = 3;
// Deleted from the sent folder: listed nowhere.
inline constexpr int Removed = -2;
} // namespace folder

// Messages.Status bits
namespace msgstatus {
inline constexpr int Public = 1;
inline constexpr int Private = 2;
inline constexpr int ReadMark = 4;
inline constexpr int ReadMarkSecond = 8;
inline constexpr int Password = 16;
inline constexpr int ReturnReceipt = 64;
// Pending decisions that the next reply packet carries.
inline constexpr int DeletePending = 1024;
inline constexpr int MovePending = 2048;
inline constexpr int MovePrivateChanged = 4096;
inline constexpr int PrivateChanged = 8192;
// The body is stored ROT-13 encoded.
inline constexpr int Rot13 = 131072;
} // namespace msgstatus

// Messages.Data: -1 when nothing is pending. Otherwise a received message holds one decision:
// 0 with bit 1024 for a delete (Area is then the area the message came from), the area the
// message is in on the mail system with a move bit (2048, 4096), its own Area with bit 8192.
namespace msgdata {
inline constexpr int NoChange = -1;
inline constexpr int Deleted = 0;
// A received message deleted from this session only, in an area that takes no delete commands
// (a QWK system's): it lies in the deleted folder with nothing pending, as Data stays below 0,
// until it is restored.
inline constexpr int DeletedHere = -2;
} // namespace msgdata

// Areas.Status bits
namespace areastatus {
inline constexpr int Writable = 1;
inline constexpr int PublicAllowed = 2;
inline constexpr int PrivateAllowed = 4;
inline constexpr int Manageable = 8;
inline constexpr int Unused = 16;
inline constexpr int AliasAllowed = 32;
inline constexpr int Selected = 64;
// Every QWK area: writable, public and private allowed, selected.
inline constexpr int Qwk = Writable | PublicAllowed | PrivateAllowed | Selected;
} // namespace areastatus

// Session.Format
namespace packetformat {
inline constexpr int Qwk = 2;
inline constexpr int Omen = 3;
} // namespace packetformat

// Session.Archiver
namespace archiver {
inline constexpr int Zip = 0;
inline constexpr int Arj = 1;
inline constexpr int Lha = 2;
inline constexpr int Rar = 3;
inline constexpr int Uc2 = 4;
} // namespace archiver

// Session.Charset. QWK systems take Ibm, Latin1 (read and written as Windows-1252) or Utf8;
// OMEN systems Ibm, Latin1 or Sf7 as their information file says.
namespace charset {
inline constexpr int Ibm = 0;
inline constexpr int Latin1 = 1;
inline constexpr int Sf7 = 2;
inline constexpr int Utf8 = 3;
} // namespace charset

} // namespace rilo::store
