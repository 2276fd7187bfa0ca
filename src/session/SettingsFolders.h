#pragma once

#include <QString>

#include <optional>

namespace rilo::store {
class Dialogs;
}

namespace rilo::session {

// Readies the text of a transfer folder box (download or upload) for storing. One trailing "/"
// is removed; a folder of that name that does not exist is offered for creation ("Kansiota
// '...' ei löydy. Haluatko luoda kansion?"), and "/" is appended again. A leading "~" stands for
// the home folder. A box that is empty or holds only blanks gives an empty folder and asks
// nothing, so a folder that was never set up stays unset.
//
// Returns the text the box and the store get, or nullopt when the user declines the creation or
// the folder cannot be created (that is told to the user); the caller then returns to the box.
std::optional<QString> prepareTransferFolder(const QString& boxText, store::Dialogs& dialogs);

// The question asked for a missing folder, with the folder as the box named it.
QString missingFolderQuestion(const QString& folder);

} // namespace rilo::session
