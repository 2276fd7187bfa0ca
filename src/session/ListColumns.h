#pragma once

#include "MessageRow.h"

#include "store/Database.h"

namespace rilo::session {

// The columns a message listing selects, quoted and in the order readListRow() reads them;
// further columns may follow them in a query. "Area" is column 8.
inline constexpr const char16_t* kListColumns =
    uR"("Index", "Subj", "From", "To", "Date", "Nbr", "Read", "Status", "Area", "ChainPrev")";

MessageRow readListRow(const store::Statement& statement);

} // namespace rilo::session
