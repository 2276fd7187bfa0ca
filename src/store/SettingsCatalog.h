#pragma once

#include "SettingsStore.h"

// Every section and key of the settings store with the default its reader passes. Code names a
// setting only through these constants, so no key or default is spelled twice.
namespace rilo::store::settings {

namespace section {
inline const QString CustomSettings = QStringLiteral("Custom Settings");
inline const QString Settings = QStringLiteral("Settings");
inline const QString Personal = QStringLiteral("Personal");
inline const QString Connection = QStringLiteral("Connection");
inline const QString Folders = QStringLiteral("Folders");
inline const QString Options = QStringLiteral("Options");
inline const QString Editor = QStringLiteral("Editor");
inline const QString Programs = QStringLiteral("Programs");
inline const QString Filters = QStringLiteral("Filters");
inline const QString Bbs = QStringLiteral("BBS");
} // namespace section

// --- "Custom Settings": window placement -------------------------------------------------------

enum class Window { Main, Editor, Viewer, Contacts };
enum class Placement { Left, Top, Width, Height, WindowState, ToolbarVisible, StatusbarVisible };

// The key prefix of a window: "Main", "Editor", "Viewer", "Contacts".
QString windowPrefix(Window window);
// "MainLeft" (1000), ..., "MainWindowState" (2 for the main window, 0 for the others),
// "...ToolbarVisible" and "...StatusbarVisible" ("True").
Setting placement(Window window, Placement key);

// Saved toolbar arrangements, under "Custom Settings".
inline const QString MainToolbar = QStringLiteral("MainToolbar");
inline const QString EditorToolbar = QStringLiteral("EditorToolbar");
inline const QString ViewerToolbar = QStringLiteral("ViewerToolbar");

// --- "Settings" ---------------------------------------------------------------------------------

inline const Setting MessagesSortedBy{section::Settings, QStringLiteral("MessagesSortedBy"),
                                      QStringLiteral("Nbr ASC")};
// The domain of the address proposed to users of the "MikroBitti - MBnet" mail system.
inline const Setting MbnetMailDomain{section::Settings, QStringLiteral("MbnetMailDomain"),
                                     QStringLiteral("mbnet.fi")};

// --- "Personal" ---------------------------------------------------------------------------------

// The name proposed when none has been saved: the settings dialog shows it and the OMEN reader
// makes it the session's user.
inline const Setting Name{section::Personal, QStringLiteral("Name"), QString()};
// Other names of the user, one per line (CR LF).
inline const Setting Aliases{section::Personal, QStringLiteral("Aliases"), QString()};
inline const Setting Sig{section::Personal, QStringLiteral("Sig"), QString()};
inline const Setting Email{section::Personal, QStringLiteral("E-mail"), QString()};
inline const Setting Url{section::Personal, QStringLiteral("URL"), QString()};
inline const Setting Tags{section::Personal, QStringLiteral("Tags"), QStringLiteral("0")};
inline const ListSetting TagList{section::Personal, QStringLiteral("Tags"), QStringLiteral("Tag")};

// --- "Connection" -------------------------------------------------------------------------------

// Folders end with "/". An empty download folder means the program has never been set up.
inline const Setting DownloadFolder{section::Connection, QStringLiteral("DownloadFolder"),
                                    QString()};
inline const Setting UploadFolder{section::Connection, QStringLiteral("UploadFolder"), QString()};
inline const Setting Terminal{section::Connection, QStringLiteral("Terminal"), QString()};

// --- "Folders" ----------------------------------------------------------------------------------

inline const Setting Sessions{section::Folders, QStringLiteral("Sessions"), QString()};

// --- "Options" ----------------------------------------------------------------------------------

// Read at start-up with default "1"; shown by the settings dialog with default "0".
inline const Setting AutoOpenNewPackets{section::Options, QStringLiteral("AutoOpenNewPackets"),
                                        QStringLiteral("1")};
inline const Setting AutoOpenNewPacketsInDialog{
    section::Options, QStringLiteral("AutoOpenNewPackets"), QStringLiteral("0")};
inline const Setting DeletePacketsOnOpen{section::Options, QStringLiteral("DeletePacketsOnOpen"),
                                         QStringLiteral("0")};
inline const Setting ShowWelcomeOnStartUp{section::Options, QStringLiteral("ShowWelcomeOnStartUp"),
                                          QStringLiteral("1")};

// Reading comfort, each a View menu item: hide the areas without messages; show ANSI colours
// in the viewer; viewer and editor bodies in the desktop's fixed-width font.
inline const Setting HideEmptyAreas{section::Options, QStringLiteral("HideEmptyAreas"),
                                    QStringLiteral("0")};
inline const Setting ShowAnsiColours{section::Options, QStringLiteral("ShowAnsiColours"),
                                     QStringLiteral("1")};
inline const Setting FixedWidthFont{section::Options, QStringLiteral("FixedWidthFont"),
                                    QStringLiteral("1")};
// The message list shows an area's messages as threads, ordered by their newest message or
// their first.
inline const Setting ShowThreads{section::Options, QStringLiteral("ShowThreads"),
                                 QStringLiteral("0")};
inline const Setting ThreadsByNewest{section::Options, QStringLiteral("ThreadsByNewest"),
                                     QStringLiteral("0")};

// --- "Editor" -----------------------------------------------------------------------------------

inline const Setting QuoteType{section::Editor, QStringLiteral("QuoteType"), QStringLiteral("1")};
inline const Setting TrimQuoteLines{section::Editor, QStringLiteral("TrimQuoteLines"),
                                    QStringLiteral("1")};
inline const Setting LineLength{section::Editor, QStringLiteral("LineLength"),
                                QStringLiteral("78")};
inline const Setting AddRe{section::Editor, QStringLiteral("AddRe"), QStringLiteral("0")};
inline const Setting QuoteHeaderType{section::Editor, QStringLiteral("QuoteHeaderType"),
                                     QStringLiteral("0")};
inline const Setting QuoteHeaderText{
    section::Editor, QStringLiteral("QuoteHeaderText"),
    QStringLiteral(" * Alkuperäisen viestin vastaanottaja oli @TO@@CR@")};
// The signature has a line of its own; without a signature that line is left out (see
// FormatCodeExpander).
inline const Setting Format{
    section::Editor, QStringLiteral("Format"),
    QStringLiteral("@BODY@@CR@@CR@@SIG@@CR@___@APP@ @VER@ [@FORMAT@]@CR@...@TAG@")};
// "1": the editor underlines misspelt words as the user types (each message can turn it off).
inline const Setting SpellCheck{section::Editor, QStringLiteral("SpellCheck"), QStringLiteral("1")};
inline const Setting AttachmentFormat{section::Editor, QStringLiteral("AttachmentFormat"),
                                      QStringLiteral("0")};
inline const Setting AttachmentSize{section::Editor, QStringLiteral("AttachmentSize"),
                                    QStringLiteral("32")};

// --- "Programs" ---------------------------------------------------------------------------------

// The encoder and decoder default to the project's own programs, installed beside rilo; the
// settings dialog shows an empty box when nothing was saved.
inline const Setting UUencode{section::Programs, QStringLiteral("UUencode"),
                              QStringLiteral("rilo-uuencode")};
inline const Setting UUdecode{section::Programs, QStringLiteral("UUdecode"),
                              QStringLiteral("rilo-uudecode")};
inline const Setting UUencodeInDialog{section::Programs, QStringLiteral("UUencode"), QString()};
inline const Setting UUdecodeInDialog{section::Programs, QStringLiteral("UUdecode"), QString()};

// --- "Filters" ----------------------------------------------------------------------------------

inline const Setting UseFilters{section::Filters, QStringLiteral("UseFilters"),
                                QStringLiteral("0")};
inline const ListSetting FilterList{section::Filters, QStringLiteral("Filters"),
                                    QStringLiteral("Filter")};

// --- "BBS": the known mail systems in the order first met ---------------------------------------

inline const ListSetting BbsList{section::Bbs, QStringLiteral("BBSCount"), QStringLiteral("BBS")};

// --- "BBS\" + name: one mail system's parameters ------------------------------------------------

// The section of a mail system: "BBS\" followed by its name, unchanged.
QString bbsSection(const QString& bbsName);

namespace bbs {
// Keys with the defaults that an empty session passes when it reads them.
struct Key {
    QString key;
    QString fallback;
};
inline const Key BBSid{QStringLiteral("BBSid"), QString()};
inline const Key Sysop{QStringLiteral("Sysop"), QStringLiteral(" ")};
inline const Key Phone{QStringLiteral("Phone"), QStringLiteral(" ")};
inline const Key City{QStringLiteral("City"), QStringLiteral(" ")};
inline const Key User{QStringLiteral("User"), QString()};
inline const Key Password{QStringLiteral("Password"), QStringLiteral(" ")};
inline const Key SelectArea{QStringLiteral("SelectArea"), QStringLiteral("1")};
inline const Key Charset{QStringLiteral("Charset"), QStringLiteral("0")};
inline const Key Archiver{QStringLiteral("Archiver"), QStringLiteral("0")};
inline const Key PCBoard{QStringLiteral("PCBoard"), QStringLiteral("False")};
// The QWK system reads the long "To:", "From:" and "Subject:" lines at the top of a text.
inline const Key Qwke{QStringLiteral("QWKE"), QStringLiteral("False")};
inline const Key Format{QStringLiteral("Format"), QStringLiteral("2")};
inline const Key EmailArea{QStringLiteral("EmailArea"), QString()};
} // namespace bbs

Setting bbsSetting(const QString& bbsName, const bbs::Key& key);
// "AreaCount" and "Area" + n: number ";" name ";" status bits.
ListSetting bbsAreaList(const QString& bbsName);

} // namespace rilo::store::settings
