#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace rilo::importer {

// One conference as the control file lists it.
struct QwkConference {
    int nbr = 0;
    QString name;
};

// The contents of a QWK packet's CONTROL.DAT: the mail system, the packet's date and the
// conferences. Texts are read in the mail system's character set (code page 437 unless told).
struct QwkControlFile {
    QString bbsName;
    // The first line as it stands, for finding the system's own character set.
    QByteArray bbsNameBytes;
    QString sysop;
    // The registration item of line 5 reads exactly "PCBOARD".
    bool pcboard = false;
    // The system identifier; absent when line 5 has no second item.
    std::optional<QString> bbsId;
    QDateTime created;
    QString user;
    // The number of messages the packet announces (the progress counter's denominator).
    int total = 0;
    QList<QwkConference> conferences;
    // Conferences announced by line 11 that the file ends before listing.
    int missingConferences = 0;
    // Line 11 counted fewer than no conferences.
    bool negativeConferenceCount = false;
    // The files named after the conference list, in order: welcome, news and goodbye screens.
    // A name may carry a DOS path and an extension; an empty line names none.
    QList<QString> textFiles;

    // Reads a control file. Returns nothing and sets *error to a Finnish message when the file
    // lacks one of its eleven fixed lines or ends between a conference number and its name. A
    // conference listed by its name alone (no number line) is numbered by its place in the list.
    // charset as in Session.Charset.
    static std::optional<QwkControlFile> parse(const QByteArray& bytes, QString* error,
                                               int charset = 0);
};

} // namespace rilo::importer
