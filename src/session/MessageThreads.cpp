#include "MessageThreads.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace rilo::session {

namespace {

qint64 key(int area, int nbr) {
    return (qint64(area) << 32) | quint32(nbr);
}

} // namespace

MessageThreads::MessageThreads(const QList<ThreadItem>& items, ThreadOrder order) {
    const int n = int(items.size());
    parent_.fill(-1, n);
    children_.resize(n);
    size_.fill(1, n);
    unread_.fill(0, n);

    // The first row of each number answers for it: numbers repeat only in damaged packets.
    QHash<qint64, int> byNumber;
    byNumber.reserve(n);
    for (int row = 0; row < n; ++row) {
        const qint64 number = key(items.at(row).area, items.at(row).nbr);
        if (items.at(row).nbr != 0 && !byNumber.contains(number))
            byNumber.insert(number, row);
    }
    for (int row = 0; row < n; ++row) {
        const ThreadItem& item = items.at(row);
        if (item.chainPrev == 0)
            continue;
        const auto found = byNumber.constFind(key(item.area, item.chainPrev));
        if (found != byNumber.cend() && *found != row)
            parent_[row] = *found;
    }

    // Loops of answers: walk up from each row; a walk that meets a row of its own walk has
    // found a loop, which is cut above its earliest row in the list.
    enum : char { Unseen, OnWalk, Done };
    std::vector<char> state(std::size_t(n), Unseen);
    QList<int> walk;
    for (int start = 0; start < n; ++start) {
        walk.clear();
        int row = start;
        while (row != -1 && state[std::size_t(row)] == Unseen) {
            state[std::size_t(row)] = OnWalk;
            walk.append(row);
            row = parent_.at(row);
        }
        if (row != -1 && state[std::size_t(row)] == OnWalk) {
            const auto loopBegin = std::find(walk.cbegin(), walk.cend(), row);
            parent_[*std::min_element(loopBegin, walk.cend())] = -1;
        }
        for (int visited : std::as_const(walk))
            state[std::size_t(visited)] = Done;
    }

    for (int row = 0; row < n; ++row) {
        if (parent_.at(row) == -1)
            roots_.append(row);
        else
            children_[parent_.at(row)].append(row);
    }

    // Sizes and unread counts from the leaves up, and each thread's newest row.
    QList<int> newest(n);
    QList<int> postOrder;
    postOrder.reserve(n);
    QList<int> stack;
    for (int root : std::as_const(roots_)) {
        stack.append(root);
        while (!stack.isEmpty()) {
            const int row = stack.takeLast();
            postOrder.append(row);
            stack.append(children_.at(row));
        }
    }
    for (auto it = postOrder.crbegin(); it != postOrder.crend(); ++it) {
        const int row = *it;
        unread_[row] += items.at(row).read ? 0 : 1;
        newest[row] = row;
        for (int child : children_.at(row)) {
            size_[row] += size_.at(child);
            unread_[row] += unread_.at(child);
            const QDateTime& candidate = items.at(newest.at(child)).date;
            const QDateTime& best = items.at(newest.at(row)).date;
            if (candidate > best || (candidate == best && newest.at(child) < newest.at(row)))
                newest[row] = newest.at(child);
        }
    }
    if (order == ThreadOrder::NewestMessage) {
        std::stable_sort(roots_.begin(), roots_.end(),
                         [&newest](int a, int b) { return newest.at(a) < newest.at(b); });
    }
}

} // namespace rilo::session
