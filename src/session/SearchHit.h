#pragma once

#include "MessageRow.h"

namespace rilo::session {

// A message found by a search: its list columns and the number of its area.
struct SearchHit {
    MessageRow row;
    int area = 0;

    bool operator==(const SearchHit&) const = default;
};

} // namespace rilo::session
