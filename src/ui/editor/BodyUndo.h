#pragma once

#include <QString>

namespace rilo::ui {

// The body box's one level of undo. Typing forms one step that goes on until another kind of
// change (cut, paste, ROT-13, undo itself) starts a new one; undo gives back the text from
// before the last step, once.
class BodyUndo {
public:
    enum class Step { None, Typing, Cut, Paste };

    // Forgets any step; text is the body as it stands now.
    void reset(const QString& text);
    // The next change starts a step of its own.
    void beginStep(Step step);
    // Records a change of the body to text (after the change).
    void changed(const QString& text);
    // Closes a cut or paste step so that typing after it is a step of its own.
    void endStep();

    bool canUndo() const { return step_ != Step::None; }
    Step step() const { return step_; }
    // The text to restore; the step is gone afterwards. Call only when canUndo().
    QString undo();

private:
    QString current_;
    QString before_;
    Step step_ = Step::None;
    Step pending_ = Step::Typing;
    // Typing after a cut or a paste is a new step.
    bool open_ = false;
};

} // namespace rilo::ui
