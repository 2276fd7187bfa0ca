#include "QwkHeaderCheck.h"

#include "QwkFields.h"
#include "QwkMessageDecoder.h"

namespace rilo::importer {
namespace {

constexpr qsizetype kNumberAt = 1, kNumberLength = 7;
constexpr qsizetype kDateAt = 8, kDateLength = 8;
constexpr qsizetype kTimeAt = 16, kTimeLength = 5;
constexpr qsizetype kBlocksAt = 116, kBlocksLength = 6;

// Digits with spaces or zero bytes around them, and at least one digit.
bool numberField(QByteArrayView field) {
    bool digit = false;
    for (const char c : field) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ' && c != '\0')
            return false;
    }
    return digit;
}

bool knownStatus(char c) {
    switch (c) {
    case ' ':
    case '-':
    case '+':
    case '*':
    case '~':
    case '`':
    case '!':
    case '$':
    case '%':
    case '#':
    case '^':
        return true;
    default:
        return false;
    }
}

} // namespace

bool plausibleHeader(QByteArrayView header) {
    if (header.size() < QwkMessageDecoder::kBlockSize)
        return false;
    if (!numberField(header.sliced(kNumberAt, kNumberLength)) ||
        !numberField(header.sliced(kBlocksAt, kBlocksLength)) ||
        QwkMessageDecoder::blockCount(header) <= 0)
        return false;
    // Some systems write a status character of their own, or a date nobody can read; one of the
    // two is enough beside the number fields.
    return knownStatus(header[0]) ||
           qwkDateTime(header.sliced(kDateAt, kDateLength), header.sliced(kTimeAt, kTimeLength))
               .isValid();
}

} // namespace rilo::importer
