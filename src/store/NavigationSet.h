#pragma once

#include <QList>

#include <functional>

namespace rilo::store {

// An ordered list of message keys with a current position: what the message list shows and the
// viewer pages through. Records are read by key when needed. Position -1 is before the first
// key ("at start"), size() is past the last ("at end").
class NavigationSet {
public:
    NavigationSet() = default;
    explicit NavigationSet(QList<qint64> keys);

    const QList<qint64>& keys() const { return keys_; }
    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }
    qsizetype position() const { return position_; }

    bool atStart() const { return position_ < 0 || keys_.isEmpty(); }
    bool atEnd() const { return position_ >= keys_.size() || keys_.isEmpty(); }
    bool hasCurrent() const { return !atStart() && !atEnd(); }
    // The current key; 0 when there is none.
    qint64 current() const { return hasCurrent() ? keys_[position_] : 0; }

    void moveFirst() { position_ = 0; }
    void moveLast() { position_ = keys_.isEmpty() ? 0 : keys_.size() - 1; }
    void moveNext();
    void movePrevious();
    // Positions on key; false (position unchanged) when the set does not hold it.
    bool moveTo(qint64 key);

    // Searches from the position after (or before) the current one for the first key that
    // satisfies the test; positions on it and returns true, or leaves the position unchanged
    // and returns false.
    bool findNext(const std::function<bool(qint64)>& test);
    bool findPrevious(const std::function<bool(qint64)>& test);

    // Removes a key; the position stays on the same record where it can.
    void remove(qint64 key);

private:
    QList<qint64> keys_;
    qsizetype position_ = 0;
};

} // namespace rilo::store
