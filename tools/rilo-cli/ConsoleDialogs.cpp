#include "ConsoleDialogs.h"

#include <cstdio>

namespace rilo::cli {

void ConsoleDialogs::message(const QString& text, Icon) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void ConsoleDialogs::detailedMessage(const QString& text, const QString& details, Icon icon) {
    message(text, icon);
    if (!details.isEmpty())
        message(details, icon);
}

store::Dialogs::Answer ConsoleDialogs::ask(const QString& text, Icon icon, bool withCancel) {
    message(text, icon);
    return withCancel ? Answer::Cancel : Answer::No;
}

std::optional<QString> ConsoleDialogs::saveFileName(const FileRequest&) {
    return std::nullopt;
}

std::optional<QString> ConsoleDialogs::openFileName(const FileRequest&) {
    return std::nullopt;
}

} // namespace rilo::cli
