#include "ui/editor/BodyUndo.h"

namespace rilo::ui {

void BodyUndo::reset(const QString& text) {
    current_ = text;
    before_.clear();
    step_ = Step::None;
    pending_ = Step::Typing;
    open_ = false;
    redoText_.clear();
    redoStep_ = Step::None;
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
    redoText_.clear();
    redoStep_ = Step::None;
}

void BodyUndo::endStep() {
    open_ = false;
    pending_ = Step::Typing;
}

QString BodyUndo::undo() {
    const QString text = before_;
    const QString undone = current_;
    const Step step = step_;
    reset(text);
    redoText_ = undone;
    redoStep_ = step;
    return text;
}

QString BodyUndo::redo() {
    const QString text = redoText_;
    before_ = current_;
    current_ = text;
    step_ = redoStep_;
    pending_ = Step::Typing;
    open_ = false;
    redoText_.clear();
    redoStep_ = Step::None;
    return text;
}

} // namespace rilo::ui
