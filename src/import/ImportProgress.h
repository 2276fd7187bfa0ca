#pragma once

#include <QString>

namespace rilo::importer {

// What a long job (import, reply packet) tells the progress window. The window throttles its
// repaints; callers may report every message. Lines are the window's status lines 0 to 3.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    virtual void setStatus(int line, const QString& text) = 0;
    // Puts the marker beside the status line that is running.
    virtual void setMarker(int line) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    // The message counter, such as "12/57".
    virtual void setCounter(const QString& text) = 0;
    // The message counter as numbers, shown as "done/total". A window that throttles its
    // repaints formats it only when it repaints.
    virtual void setCount(qint64 done, qint64 total) {
        setCounter(QString::number(done) + u'/' + QString::number(total));
    }
    // True once the user has asked to stop; jobs check it between messages.
    virtual bool cancelRequested() const { return false; }
};

// Reports nowhere: for the command line and for tests.
class SilentProgress : public ImportProgress {
public:
    void setStatus(int, const QString&) override {}
    void setMarker(int) override {}
    void setMaximum(int) override {}
    void setValue(int) override {}
    void setCounter(const QString&) override {}
    void setCount(qint64, qint64) override {}
};

} // namespace rilo::importer
