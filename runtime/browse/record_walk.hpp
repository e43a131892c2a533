// How the browse moves over the records of the current work area: one
// visible record at a time, counting what it managed. A step that runs off
// either end of the table puts the pointer back on the record it came from
// by its number, instead of stepping back over whatever lies between that
// record and the end (a long run of deleted records would be scanned twice).
// With no table in the current area it answers as the record functions do:
// nothing to move over, the pointer on record 0 at both ends.
//
// Invariant: after every call the pointer stands on a visible record, or on
// the end-of-file record when the table has no visible record at all.
#pragma once

#include "dbf/workspace.hpp"

namespace rt::browse {

using RecNo = long long;

class RecordWalk {
  public:
    // Walks the current area of `db`, which outlives the walk; the area is
    // looked at again on every call, as the user function may change it.
    explicit RecordWalk(Workspace& db) : db_(db) {}

    // The record the pointer stands on.
    RecNo current_record() const;
    // Moves up to |n| visible records forward (n > 0) or back (n < 0);
    // returns how many it moved, with the sign of n.
    long long walk(long long n);
    void walk_to_first();
    void walk_to_last();
    // Goes to a record known to be visible (or to the end-of-file record).
    void walk_to(RecNo r);
    // When the pointer has been left on the end-of-file record (by the user
    // function, or because nothing is visible) puts it on the last visible
    // record. False when there is none: the table shows no record.
    bool leave_the_end();

  private:
    bool at_end() const;
    bool at_start() const;
    void go_to(RecNo r);

    Workspace& db_;
};

} // namespace rt::browse
