#pragma once

#include "SessionCodes.h"

#include <QDateTime>
#include <QString>

namespace rilo::store {

// One row of Messages. index is 0 until the row is stored.
struct MessageRecord {
    qint64 index = 0;
    int folder = folder::Incoming;
    bool read = false;
    int status = 0;
    int data = msgdata::NoChange;
    int area = 0;
    int nbr = 0;
    int chainPrev = 0;
    int chainNext = 0;
    QString subj;
    QString from;
    QString to;
    QDateTime date;
    QString body;

    bool operator==(const MessageRecord&) const = default;
};

// One row of Areas. rowId is the row's place in table order (not a field of the table).
struct AreaRecord {
    qint64 rowId = 0;
    QString name;
    int nbr = 0;
    int status = 0;

    bool operator==(const AreaRecord&) const = default;
};

// The one row of Session.
struct SessionRecord {
    QDateTime created;
    QDateTime modified;
    int lastRead = 0;
    int format = packetformat::Qwk;
    QString bbsId;
    QString bbsName;
    QString sysop;
    QString phone;
    QString city;
    QString user;
    QString password;
    int msgNbr = 0;
    int chains = 0;
    int selectArea = 0;
    bool pcboard = false;
    int charset = charset::Ibm;
    int archiver = archiver::Zip;

    bool operator==(const SessionRecord&) const = default;
};

} // namespace rilo::store
