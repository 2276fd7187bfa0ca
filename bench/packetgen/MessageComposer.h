#pragma once

#include "PacketPlan.h"

#include <QByteArray>
#include <QList>

namespace rilo::bench {

// Writes the texts of planned messages as code page 437 bytes: the extended header lines the
// plan asks for, then a greeting, quoted lines in answers, paragraphs wrapped at 72 columns and
// a signature. A message's text depends only on the seed and its place in the plan.
class MessageComposer {
public:
    // qwkeLines: long fields go in "To:", "From:" and "Subject:" lines at the top of the text, as
    // QWKE systems write them, instead of PCBoard extended lines.
    MessageComposer(const PacketPlan& plan, QByteArray lineEnd, bool qwkeLines = false);

    // Appends the text of message index to out; every line, the last one too, ends in lineEnd.
    void appendText(int index, QByteArray& out) const;

    // A name or subject as the header shows it: cut to the header's length when the full value
    // travels in an extended line.
    static QString headerValue(const QString& value, bool extended);

    static QString firstName(const QString& name);

private:
    void appendExtendedLine(const char* tag, const QString& value, QByteArray& out) const;
    void appendQwkeLine(const char* tag, const QString& value, QByteArray& out) const;
    void appendLine(QByteArrayView line, QByteArray& out) const;
    void appendWrapped(QByteArrayView paragraph, QByteArray& out, int* lines) const;

    const PacketPlan& plan_;
    QByteArray lineEnd_;
    bool qwkeLines_;
    QList<QByteArray> sentences_;
    QList<QByteArray> taglines_;
};

} // namespace rilo::bench
