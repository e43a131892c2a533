// The xBase database functions, acting on the current work area of the
// current workspace.
#include "dbf/workarea.hpp"

#include "dbf/workspace.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

namespace rt {

namespace {

// Null when the current area holds no table. Look it up afresh in each call: closing or reusing an
// area destroys the table.
dbf::Table* current_table() { return Workspace::current().table(); }

} // namespace

// Without new_area the current area's table is closed first, so a failed open leaves that area
// empty; with it, the lowest free area number becomes current.
bool DBUSEAREA(bool new_area, const Value& driver, std::string_view file, const Value& alias,
               bool shared, bool read_only, CallSite at) {
    Vm& vm = Vm::current();
    vm.enter(at);
    // A runtime routine: it shows in the call trace of its errors.
    Vm::FrameGuard frame(vm, "DBUSEAREA", 6);
    return Workspace::current().use(new_area, driver, file, alias, shared, read_only);
}

// An exception from a failed close leaves that table and those after it in their areas, so a later
// call resumes there.
void DBCLOSEALL(CallSite at) {
    Vm& vm = Vm::current();
    vm.enter(at);
    Vm::FrameGuard frame(vm, "DBCLOSEALL");
    Workspace::current().close_all();
}

bool USED() { return current_table() != nullptr; }

void DBSKIP(long long n) {
    if (auto* t = current_table()) t->skip(n);
}

void DBGOTOP() {
    if (auto* t = current_table()) t->go_top();
}

void DBGOBOTTOM() {
    if (auto* t = current_table()) t->go_bottom();
}

void DBGOTO(long long recno) {
    // Clamped before the cast, since -1 would otherwise become 2^64 - 1.
    if (auto* t = current_table()) t->go_to(recno < 0 ? 0 : static_cast<std::uint64_t>(recno));
}

bool EOF_() {
    auto* t = current_table();
    return !t || t->eof();
}

bool BOF_() {
    auto* t = current_table();
    return !t || t->bof();
}

long long RECNO() {
    auto* t = current_table();
    return t ? static_cast<long long>(t->recno()) : 0;
}

int FIELDPOS(std::string_view name) {
    auto* t = current_table();
    // The index is 0-based with -1 for not found, so 2 gives 3 and -1 gives 0.
    return t ? t->field_index(name) + 1 : 0;
}

int FCOUNT() {
    auto* t = current_table();
    // Counts fields the driver only keeps too, though FIELDPOS answers 0 for their names.
    return t ? static_cast<int>(t->header().fields.size()) : 0;
}

std::string FIELDNAME(int n) {
    auto* t = current_table();
    if (!t || n < 1 || n > static_cast<int>(t->header().fields.size())) return {};
    return symbol_name(t->header().fields[static_cast<std::size_t>(n - 1)].name);
}

std::optional<Value> field_get(std::string_view name) {
    return Workspace::current().read_field(std::string(name));
}

void field_put(std::string_view name, const Value& v, CallSite at) {
    Vm::current().enter(at);
    // Changes the record buffer only; the bytes reach the file at a later flush.
    Workspace::current().write_field(name, v);
}

} // namespace rt
