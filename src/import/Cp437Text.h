#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace rilo::importer {

// A message text still in code page 437 bytes. Header lines are taken out of it before it is
// decoded, with the same results as on the decoded text, and the rest goes to UTF-8 in one pass.
// A QWK text marks its line ends with one byte (227), which stands for CR LF.
class Cp437Text {
public:
    Cp437Text(QByteArrayView bytes, std::optional<char> lineEnd);

    qsizetype size() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.isEmpty(); }
    // The first place of tag (ASCII) at or after from; -1 when none.
    qsizetype indexOf(QStringView tag, qsizetype from) const;
    bool startsWith(QStringView tag, qsizetype at) const;
    bool isLineEnd(qsizetype at) const;
    // How many bytes the line end at at takes: its CR LF pair, or one byte.
    qsizetype lineEndLength(qsizetype at) const;
    QString decoded(qsizetype from, qsizetype length) const;
    // Removes from leadIn up to end. When the byte at leadIn is a QWK line end, only its LF is
    // gone in the decoded text: its CR stays.
    void removeLine(qsizetype leadIn, qsizetype end);
    void removeStart(qsizetype length) { bytes_.remove(0, length); }

    QString toString() const;
    QByteArray toUtf8() const;

private:
    QByteArray bytes_;
    int lineEnd_;
};

} // namespace rilo::importer
