#include "Netrc.h"

#include <QFile>
#include <QList>

namespace rilo::transfer {

namespace {

struct Entry {
    bool isDefault = false;
    QString machine;
    std::optional<QString> login;
    std::optional<QString> password;
};

// Tokens are separated by white space; a token in double quotes may hold spaces and "\"
// escapes.
QList<QByteArray> tokens(const QByteArray& text) {
    QList<QByteArray> result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && QChar::isSpace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= n)
            break;
        QByteArray token;
        if (text[i] == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < n)
                    ++i;
                token.append(text[i]);
            }
            ++i;
        } else {
            while (i < n && !QChar::isSpace(static_cast<unsigned char>(text[i])))
                token.append(text[i++]);
        }
        // A macro's body runs to the next empty line.
        if (token == "macdef") {
            const qsizetype end = text.indexOf("\n\n", i);
            i = end < 0 ? n : end + 2;
            continue;
        }
        result.append(token);
    }
    return result;
}

QList<Entry> entries(const QByteArray& text) {
    QList<Entry> result;
    const QList<QByteArray> words = tokens(text);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        const bool hasValue = i + 1 < words.size();
        if (word == "default") {
            result.append(Entry{true, {}, {}, {}});
        } else if (word == "machine" && hasValue) {
            result.append(Entry{false, QString::fromUtf8(words[++i]), {}, {}});
        } else if (word == "login" && hasValue && !result.isEmpty()) {
            result.last().login = QString::fromUtf8(words[++i]);
        } else if (word == "password" && hasValue && !result.isEmpty()) {
            result.last().password = QString::fromUtf8(words[++i]);
        } else if (word == "account" && hasValue) {
            ++i;
        }
    }
    return result;
}

} // namespace

Netrc Netrc::fromHome(const QString& homeFolder) {
    QFile file(homeFolder + QStringLiteral(".netrc"));
    if (!file.open(QIODevice::ReadOnly))
        return Netrc(QByteArray());
    return Netrc(file.read(1 << 20));
}

std::optional<QString> Netrc::password(const QString& host, const QString& user) const {
    const QList<Entry> all = entries(content_);
    auto fits = [&](const Entry& entry) {
        return entry.password && (!entry.login || *entry.login == user);
    };
    for (const Entry& entry : all) {
        if (!entry.isDefault && entry.machine.compare(host, Qt::CaseInsensitive) == 0 &&
            fits(entry))
            return entry.password;
    }
    for (const Entry& entry : all) {
        if (entry.isDefault && fits(entry))
            return entry.password;
    }
    return std::nullopt;
}

} // namespace rilo::transfer
