#pragma once

#include <QString>

namespace rilo::store {

// Temporary files and folders carry the id of the process that made them ("<prefix><pid>-..."),
// so that a later run can tell the leftovers of a killed run from the files of a run still going.

// prefix followed by this process's id and "-".
QString ownedPrefix(const QString& prefix);

// A name made from ownedPrefix(prefix), a counter of this process and random letters, and suffix;
// no other process and no earlier call of this process makes the same name.
QString uniqueOwnedName(const QString& prefix, const QString& suffix);

// True when the name starts with prefix and a process id, and that process has ended.
bool ownerIsGone(const QString& name, const QString& prefix);

// Removes the files and folders of folder whose names start with prefix and whose owner has
// ended. Folders go with everything in them.
void removeLeftovers(const QString& folder, const QString& prefix);

// Removes what replaceFile() and keepCopy() left in folder when their process was killed.
void removeLeftoverCopies(const QString& folder);

// Writes the file's data to the disk before returning; false on failure.
bool syncFile(const QString& path);

// Replaces target by source in one step, so that a file of the target's name always exists. When
// the two are on different file systems, source is first copied beside target under a temporary
// name. false when it could not be done; source is then left as it was.
bool replaceFile(const QString& source, const QString& target);

// Makes copy a second name (or, where the file system has none, a complete copy) of source,
// replacing an older copy in one step. false on failure.
bool keepCopy(const QString& source, const QString& copy);

} // namespace rilo::store
