// Record movement of the browse over the table of the current work area.
#include "browse/record_walk.hpp"

namespace rt::browse {

RecNo RecordWalk::current_record() const {
    const dbf::Table* t = db_.table();
    return t ? static_cast<RecNo>(t->recno()) : 0;
}

bool RecordWalk::at_end() const {
    const dbf::Table* t = db_.table();
    return !t || t->eof();
}

bool RecordWalk::at_start() const {
    const dbf::Table* t = db_.table();
    return !t || t->bof();
}

void RecordWalk::go_to(RecNo r) {
    // A negative number becomes record 0 before the cast; cast directly, -1 would turn into a huge
    // unsigned record number.
    if (dbf::Table* t = db_.table()) t->go_to(r < 0 ? 0 : static_cast<std::uint64_t>(r));
}

long long RecordWalk::walk(long long n) {
    long long moved = 0;
    // For n = 0 the step is -1 but is not used: the loop ends before its first pass and the
    // pointer stays put.
    const long long step = n > 0 ? 1 : -1;
    while (moved != n) {
        const RecNo from = current_record();
        if (dbf::Table* t = db_.table()) t->skip(step);
        // With no table both tests are true, so the first pass ends the walk with 0 moved.
        if (step > 0 ? at_end() : at_start()) {
            go_to(from);
            break;
        }
        // Counted only once the step has landed on a record: walk(-5) with two visible records
        // before the pointer returns -2.
        moved += step;
    }
    return moved;
}

void RecordWalk::walk_to_first() {
    if (dbf::Table* t = db_.table()) t->go_top();
}

void RecordWalk::walk_to_last() {
    if (dbf::Table* t = db_.table()) t->go_bottom();
}

void RecordWalk::walk_to(RecNo r) {
    if (current_record() != r) go_to(r);
}

bool RecordWalk::leave_the_end() {
    if (!at_end()) return true;
    // Going to the last record can still leave the pointer at the end when nothing is visible,
    // hence the second test.
    walk_to_last();
    return !at_end();
}

} // namespace rt::browse
