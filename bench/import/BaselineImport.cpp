#include "BaselineImport.h"

#include "store/Database.h"
#include "store/SessionDatabase.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

constexpr qsizetype kBlock = 128;

// The decimal number at the start of a header field, leading spaces skipped; 0 without digits.
int number(const char* field, int length) {
    int i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    int value = 0;
    for (; i < length && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

QString text(const char* field, int length) {
    return QString::fromLatin1(field, length).trimmed();
}

QDateTime date(const char* h) {
    const int year = number(h + 14, 2);
    return QDateTime(
        QDate(year < 80 ? 2000 + year : 1900 + year, number(h + 8, 2), number(h + 11, 2)),
        QTime(number(h + 16, 2), number(h + 19, 2)), Qt::UTC);
}

store::MessageRecord readMessage(const char* h, int blocks) {
    store::MessageRecord m;
    m.status = static_cast<unsigned char>(h[0]);
    m.nbr = number(h + 1, 7);
    m.date = date(h);
    m.to = text(h + 21, 25);
    m.from = text(h + 46, 25);
    m.subj = text(h + 71, 25);
    m.chainPrev = number(h + 108, 8);
    m.area = static_cast<unsigned char>(h[123]) + 256 * static_cast<unsigned char>(h[124]);
    m.body = QString::fromLatin1(h + kBlock, (blocks - 1) * kBlock);
    return m;
}

} // namespace

BaselineImport::Result BaselineImport::run(const QString& messagesFile,
                                           const QString& sessionFile) {
    Result result;
    QFile file(messagesFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"cannot read %1"_s.arg(messagesFile);
        return result;
    }
    const QByteArray data = file.readAll();
    file.close();

    try {
        store::SessionDatabase::create(sessionFile);
        store::SessionDatabase session(sessionFile);
        session.beginBulkLoad();
        store::Transaction transaction(session.database());
        const qsizetype blocks = data.size() / kBlock;
        qsizetype p = 1; // block 0 is the packet's title
        while (p < blocks) {
            const char* header = data.constData() + p * kBlock;
            const int count = number(header + 116, 6);
            if (count <= 0 || p + count > blocks)
                break;
            session.addMessage(readMessage(header, count));
            ++result.messages;
            p += count;
        }
        transaction.commit();
        session.flushToDisk();
    } catch (const store::DatabaseError& error) {
        result.error = error.detail();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace rilo::bench
