// Record movement of the browse over the dbf functions.
#include "browse/record_walk.hpp"

#include "dbf/workarea.hpp"

namespace rt::browse {

RecNo current_record() { return RECNO(); }

long long walk(long long n) {
    long long moved = 0;
    // For n of 0 the loop does not run, so the step of -1 is never used.
    const long long step = n > 0 ? 1 : -1;
    while (moved != n) {
        const RecNo from = RECNO();
        DBSKIP(step);
        if (step > 0 ? EOF_() : BOF_()) {
            // The failed step is not counted: walk(5) with two records ahead returns 2.
            DBGOTO(from);
            break;
        }
        moved += step;
    }
    return moved;
}

void walk_to_first() { DBGOTOP(); }
void walk_to_last() { DBGOBOTTOM(); }

void walk_to(RecNo r) {
    if (RECNO() != r) DBGOTO(r);
}

bool settle() {
    if (!EOF_()) return true;
    // Tested again because an empty view stays at end of file even here.
    DBGOBOTTOM();
    return !EOF_();
}

} // namespace rt::browse
