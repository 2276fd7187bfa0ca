#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace rilo::store {

// Where rilo keeps its files. Every path names a folder with a trailing "/".
//  - program folder: $RILO_HOME, else $XDG_DATA_HOME/rilo, else ~/.local/share/rilo
//    (the work folder "Työkansio", rilo.pbk, "Muistikirja.txt", "Lueminut.txt",
//    the personal word list "Sanasto.txt");
//  - settings file: $RILO_HOME/rilo.ini, else $XDG_CONFIG_HOME/rilo/rilo.ini
//    (default ~/.config/rilo/rilo.ini);
//  - first-start sessions folder: "rilo" in the user's documents folder (XDG "DOCUMENTS", for
//    example ~/Asiakirjat/rilo/, else ~/Documents/rilo/).
class AppFolders {
public:
    // documents: the user's documents folder; empty asks the desktop (QStandardPaths).
    explicit AppFolders(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& documents = QString());

    QString programFolder() const { return programFolder_; }
    QString settingsFile() const { return settingsFile_; }
    QString workFolder() const { return programFolder_ + QStringLiteral("Työkansio/"); }
    QString contactsFile() const { return programFolder_ + QStringLiteral("rilo.pbk"); }
    QString notesFile() const { return programFolder_ + QStringLiteral("Muistikirja.txt"); }
    QString readMeFile() const { return programFolder_ + QStringLiteral("Lueminut.txt"); }
    // The user's own words for the spell checker, one a line.
    QString wordListFile() const { return programFolder_ + QStringLiteral("Sanasto.txt"); }
    // Where sessions go while the settings name no folder; created when first used.
    QString firstStartSessionsFolder() const { return documentsFolder_ + QStringLiteral("rilo/"); }
    QString homeFolder() const { return homeFolder_; }
    // The user's download folder (XDG "DOWNLOAD", for example ~/Lataukset/, else ~/Downloads/),
    // proposed for the download and upload folders while they are not set.
    static QString downloadFolder();

    // Creates the program folder and the settings file's folder when missing.
    // Returns false when one of them cannot be created.
    bool ensureExists() const;

    // A folder path with exactly one trailing "/" (empty stays empty).
    static QString withTrailingSlash(const QString& folder);

private:
    QString homeFolder_;
    QString documentsFolder_;
    QString programFolder_;
    QString settingsFile_;
};

} // namespace rilo::store
