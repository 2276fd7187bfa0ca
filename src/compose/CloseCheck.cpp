#include "compose/CloseCheck.h"

namespace rilo::compose {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

void CloseCheck::start(const OutgoingMessage& started, const QString& programText) {
    started_ = started;
    programLines_.clear();
    for (const QString& line : programText.split(kLineBreak)) {
        if (!line.trimmed().isEmpty())
            programLines_.insert(line.trimmed());
    }
}

bool CloseCheck::untouched(const OutgoingMessage& now) const {
    return now.from == started_.from && now.to == started_.to && now.area == started_.area &&
           now.subject == started_.subject && now.body == started_.body &&
           now.receipt == started_.receipt && now.privateMark == started_.privateMark &&
           now.rot13 == started_.rot13;
}

store::Dialogs::Answer CloseCheck::preferredAnswer(const OutgoingMessage& now) const {
    using Answer = store::Dialogs::Answer;
    if (now.to.trimmed().isEmpty() || now.subject.trimmed().isEmpty())
        return Answer::No;
    for (const QString& line : now.body.split(kLineBreak)) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !programLines_.contains(text))
            return Answer::Yes;
    }
    return Answer::No;
}

} // namespace rilo::compose
