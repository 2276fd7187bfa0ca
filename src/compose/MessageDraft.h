#pragma once

#include <QString>

#include <optional>

namespace rilo::compose {

// What a new editor window starts with: filled by a reply, a forward or a new message, and put
// into the window's boxes by the editor.
struct MessageDraft {
    QString recipient;
    // The Nbr of the area to select in the area list; none leaves the list without a
    // selection.
    std::optional<int> area;
    QString subject;
    QString body;
    // The answered message's Nbr as decimal text; empty when the message answers nothing.
    QString reference;
    // Closing without sending asks whether to save.
    bool changed = false;
};

} // namespace rilo::compose
