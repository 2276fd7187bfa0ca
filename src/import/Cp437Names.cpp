#include "Cp437Names.h"

#include "store/Cp437.h"
#include "store/TextHelpers.h"

#include <QString>

#include <algorithm>
#include <array>

namespace rilo::importer::cp437names {
namespace {

using store::kEverybody;
using store::kNothing;

// Case mapping of every byte, taken from Qt's own rules once, for the bytes whose lower and
// upper case both stay in the code page (all letters of Finnish and the other Western
// languages the code page holds).
struct CaseTable {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    std::array<bool, 256> mapped{};
    std::array<bool, 256> space{};
    QByteArray everybody = store::cp437::encode(kEverybody);
    QByteArray nothing = store::cp437::encode(kNothing);

    CaseTable() {
        for (int b = 0; b < 256; ++b) {
            const QChar ch(store::cp437::toUnicode(static_cast<unsigned char>(b)));
            const QString lowered = QString(ch).toLower();
            const QChar raised = ch.toUpper();
            const QByteArray lowByte = store::cp437::encode(lowered);
            const QByteArray upByte = store::cp437::encode(QStringView(&raised, 1));
            const auto index = std::size_t(b);
            lower[index] = static_cast<unsigned char>(lowByte.isEmpty() ? 0 : lowByte[0]);
            upper[index] = static_cast<unsigned char>(upByte.isEmpty() ? 0 : upByte[0]);
            mapped[index] = lowered.size() == 1 && lowByte.size() == 1 &&
                            store::cp437::toUnicode(lower[index]) == lowered[0].unicode() &&
                            store::cp437::toUnicode(upper[index]) == raised.unicode();
            space[index] = ch.isSpace();
        }
    }
};

const CaseTable& caseTable() {
    static const CaseTable table;
    return table;
}

bool isSpace(char c) {
    return caseTable().space[static_cast<unsigned char>(c)];
}

// Qt folds only Latin-1 letters, and none of them folds to an ASCII one: for the ASCII words
// compared here this equals the caseless compare of the decoded texts.
bool equalsCaseless(QByteArrayView field, QByteArrayView word) {
    return field.compare(word, Qt::CaseInsensitive) == 0;
}

QByteArray utf8(QByteArrayView field) {
    return store::cp437::decodeToUtf8(field);
}

} // namespace

std::optional<QByteArray> storedName(QByteArrayView field) {
    const CaseTable& table = caseTable();
    if (field == table.everybody || field == table.nothing)
        return utf8(field);
    if (!std::all_of(field.begin(), field.end(),
                     [&](char c) { return table.mapped[static_cast<unsigned char>(c)]; }))
        return std::nullopt;
    // The rules trim the lowered text; only a no-break space can still stand at an end here.
    if (!field.isEmpty() && (isSpace(field.front()) || isSpace(field.back())))
        return std::nullopt;
    QByteArray name(field.size(), Qt::Uninitialized);
    std::transform(field.begin(), field.end(), name.begin(),
                   [&](char c) { return char(table.lower[static_cast<unsigned char>(c)]); });
    if (name.contains('@'))
        return utf8(name);
    if (name == "all" || name == "kaikki" || name == "kaikille")
        return kEverybody.toUtf8();
    bool startOfWord = true;
    for (char& c : name) {
        if (startOfWord)
            c = char(table.upper[static_cast<unsigned char>(c)]);
        startOfWord = c == ' ' || c == '-' || c == '+' || c == '&' || c == '/' || c == '\\';
    }
    return utf8(name);
}

std::optional<QByteArray> storedRecipient(QByteArrayView field) {
    if (field.isEmpty() || equalsCaseless(field, "all") || equalsCaseless(field, "kaikille") ||
        equalsCaseless(field, "kaikki"))
        return kEverybody.toUtf8();
    return storedName(field);
}

QByteArray subject(QByteArrayView field, bool keepRe) {
    if (field.isEmpty())
        return kNothing.toUtf8();
    if (!keepRe && field.size() >= 3 && equalsCaseless(field.first(3), "re:")) {
        field = field.sliced(3);
        while (!field.isEmpty() && isSpace(field.front()))
            field = field.sliced(1);
        while (!field.isEmpty() && isSpace(field.back()))
            field.chop(1);
    }
    return utf8(field);
}

} // namespace rilo::importer::cp437names
