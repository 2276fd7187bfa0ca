#include "NavigationSet.h"

namespace rilo::store {

NavigationSet::NavigationSet(QList<qint64> keys)
    : keys_(std::move(keys)) {}

void NavigationSet::moveNext() {
    if (position_ < keys_.size())
        ++position_;
}

void NavigationSet::movePrevious() {
    if (position_ >= 0)
        --position_;
}

bool NavigationSet::moveTo(qint64 key) {
    const qsizetype at = keys_.indexOf(key);
    if (at < 0)
        return false;
    position_ = at;
    return true;
}

bool NavigationSet::findNext(const std::function<bool(qint64)>& test) {
    for (qsizetype i = std::max<qsizetype>(position_ + 1, 0); i < keys_.size(); ++i) {
        if (test(keys_[i])) {
            position_ = i;
            return true;
        }
    }
    return false;
}

bool NavigationSet::findPrevious(const std::function<bool(qint64)>& test) {
    for (qsizetype i = std::min(position_ - 1, keys_.size() - 1); i >= 0; --i) {
        if (test(keys_[i])) {
            position_ = i;
            return true;
        }
    }
    return false;
}

void NavigationSet::remove(qint64 key) {
    const qsizetype at = keys_.indexOf(key);
    if (at < 0)
        return;
    keys_.removeAt(at);
    if (at < position_)
        --position_;
}

} // namespace rilo::store
