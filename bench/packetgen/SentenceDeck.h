#pragma once

#include "Random.h"

#include <QList>

#include <utility>

namespace rilo::bench {

// Deals sentences in a shuffled order, so that a message repeats none until it has used all.
class SentenceDeck {
public:
    SentenceDeck(int size, Random& random)
        : random_(random) {
        for (int i = 0; i < size; ++i)
            order_.append(i);
    }

    int next() {
        if (dealt_ == 0)
            shuffle();
        const int sentence = order_[dealt_];
        dealt_ = (dealt_ + 1) % static_cast<int>(order_.size());
        return sentence;
    }

private:
    void shuffle() {
        for (int i = static_cast<int>(order_.size()) - 1; i > 0; --i)
            std::swap(order_[i], order_[random_.below(i + 1)]);
    }

    Random& random_;
    QList<int> order_;
    int dealt_ = 0;
};

} // namespace rilo::bench
