#pragma once

#include <QString>

namespace rilo::ui {

// The body box's one level of undo, and the redo of what it took back. Typing forms one step
// that goes on until another kind of change starts a new one: a cut, a paste, and each of the
// commands that change the text by other means (replace, replace all, inserting a text file,
// attaching a file, ROT-13) are steps of their own, so undoing one of them never takes the
// typing before it.
class BodyUndo {
public:
    enum class Step { None, Typing, Cut, Paste, Command };

    // Forgets any step and any redo; text is the body as it stands now.
    void reset(const QString& text);
    // The next change starts a step of its own, of this kind, which lasts until endStep.
    void beginStep(Step step);
    // Records a change of the body to text (after the change). A change drops the redo.
    void changed(const QString& text);
    // Closes the step begun by beginStep, so that typing after it is a step of its own.
    void endStep();

    bool canUndo() const { return step_ != Step::None; }
    bool canRedo() const { return redoStep_ != Step::None; }
    Step step() const { return step_; }
    // The text from before the last step; the step can then be redone. Call only when
    // canUndo().
    QString undo();
    // The text the last undo took back; that step can then be undone again. Call only when
    // canRedo().
    QString redo();

private:
    QString current_;
    QString before_;
    Step step_ = Step::None;
    Step pending_ = Step::Typing;
    // Typing after a step of another kind is a new step.
    bool open_ = false;
    QString redoText_;
    Step redoStep_ = Step::None;
};

} // namespace rilo::ui
