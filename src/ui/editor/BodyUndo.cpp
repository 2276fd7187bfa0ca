#include "ui/editor/BodyUndo.h"

namespace rilo::ui {

void BodyUndo::reset(const QString& text) {
    current_ = text;
    before_.clear();
    step_ = Step::None;
    pending_ = Step::Typing;
    open_ = false;
}

void BodyUndo::beginStep(Step step) {
    pending_ = step;
    open_ = false;
}

void BodyUndo::changed(const QString& text) {
    if (text == current_)
        return;
    if (!open_) {
        before_ = current_;
        step_ = pending_;
        open_ = true;
    }
    current_ = text;
}

void BodyUndo::endStep() {
    open_ = false;
    pending_ = Step::Typing;
}

QString BodyUndo::undo() {
    const QString text = before_;
    reset(text);
    return text;
}

} // namespace rilo::ui
