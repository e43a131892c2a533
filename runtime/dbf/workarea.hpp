// The database layer as the program and the browse see it: work areas with
// one table each, the current one, and the xBase functions that act on it.
// Every failure goes through the runtime's error door (rt::raise) with the
// table driver's texts; an operation whose error is defaulted fails quietly.
//
// Invariants: at most one current work area; with no table in use every
// record function answers as an empty table (EOF and BOF true, RECNO 0) and
// field reads find no field.
#pragma once

#include "vm/call_site.hpp"
#include "vm/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// DBUSEAREA(lNewArea, cDriver, cFile, cAlias, lShared, lReadOnly): opens the
// table `file` (".dbf" added when it has no extension) in the working
// directory of the runtime. True when the table is open.
bool DBUSEAREA(bool new_area, const Value& driver, std::string_view file, const Value& alias,
               bool shared, bool read_only, CallSite at = CallSite::here());
// Closes every table: a pending change is written and the file flushed.
void DBCLOSEALL(CallSite at = CallSite::here());

bool USED();
// Record movement in the current work area; records marked deleted are
// skipped while the deleted setting is on.
void DBSKIP(long long n = 1);
void DBGOTOP();
void DBGOBOTTOM();
void DBGOTO(long long recno);
bool EOF_(); // EOF()
bool BOF_(); // BOF()
long long RECNO();

// Field access by name (case-insensitive) in the current work area.
// FIELDPOS: 1-based, 0 when there is no such field.
int FIELDPOS(std::string_view name);
int FCOUNT();
// The name of field n (1-based), "" when there is none.
std::string FIELDNAME(int n);
std::optional<Value> field_get(std::string_view name);
// Assignment through FIELD->name: stores by field type into the record
// buffer; nothing on the end-of-file record. Raises the width and type
// errors (Quit, Default; after Default nothing is stored). A name that is
// no field of the current area: BASE/1003 (Retry looks again, Default
// stores nothing).
void field_put(std::string_view name, const Value& v, CallSite at = CallSite::here());

} // namespace rt
