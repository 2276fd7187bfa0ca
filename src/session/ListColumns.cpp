#include "ListColumns.h"

namespace rilo::session {

MessageRow readListRow(const store::Statement& s) {
    MessageRow row;
    row.index = s.columnInt64(0);
    row.subj = s.columnText(1);
    row.from = s.columnText(2);
    row.to = s.columnText(3);
    row.date = s.columnDate(4);
    row.nbr = s.columnInt(5);
    row.read = s.columnBool(6);
    row.status = s.columnInt(7);
    row.area = s.columnInt(8);
    row.chainPrev = s.columnInt(9);
    return row;
}

} // namespace rilo::session
