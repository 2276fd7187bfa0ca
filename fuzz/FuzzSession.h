#pragma once

#include "store/SessionDatabase.h"

#include <memory>

namespace rilo::fuzz {

// One session file for the whole fuzzing run; every input is read inside a transaction that is
// rolled back, so the file stays empty and each run starts alike.
store::SessionDatabase& session();

} // namespace rilo::fuzz
