// The work areas of one run: numbered 1, 2, ... each holding at most one
// open table under its alias, and the current area that the xBase
// functions act on. The workspace is also the virtual machine's field
// resolver, so that a name read as an expression finds a field of the
// current work area before any memory variable.
//
// Invariants: exactly one workspace is current per run (the newest alive);
// it must be destroyed before the Vm it was made in; the current area
// number is always >= 1, and an area without a table answers as an empty
// table; close_all() leaves no file open, also when it is called again
// after one of its errors ended it early.
#pragma once

#include "dbf/file_io.hpp"
#include "dbf/table.hpp"
#include "vm/value.hpp"
#include "vm/vm.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Workspace final : public FieldResolver {
  public:
    // Tables are looked for in `working_dir` ("" is the process's current
    // directory) and reached through `files`. Becomes the current workspace
    // and `vm`'s field resolver (`vm` outlives it); the destructor closes what is
    // still open (errors through the error door, an exception from it
    // swallowed) and puts the previous workspace back.
    Workspace(Vm& vm, std::string working_dir, std::shared_ptr<FileIo> files);
    ~Workspace() override;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The workspace the xBase functions act on; a FatalError when none.
    static Workspace& current() {
        return Current<Workspace>::get("no work areas: the runtime has not been started");
    }

    const std::string& working_dir() const { return dir_; }

    // DBUSEAREA: opens `file` (".dbf" added when it has no extension) in a
    // new area (the lowest free one) or in the current one (closing its
    // table first). Open failures go through the error door with Retry and
    // Default; after Default no table is opened and the result is false.
    // On success the area is current and its pointer on the first visible
    // record.
    bool use(bool new_area, const Value& driver, std::string_view file, const Value& alias,
             bool shared, bool read_only);

    int area() const { return current_; }

    // The table of the current area, or nullptr.
    dbf::Table* table();
    // How many tables have been closed here so far: a table that was open
    // when the count was taken is open while the count stays the same.
    std::uint64_t tables_closed() const { return tables_closed_; }

    // Closes the current area's table.
    void close_area();
    // Closes every table: pending changes written, files flushed to disk,
    // locks released. Safe to call twice and after it threw.
    void close_all();

    // FieldResolver: the field of the current area.
    std::optional<Value> read_field(const std::string& name) override;
    // Assignment to the field `name` of the current area (FIELD->name):
    // stored by field type; a name that is no field of it: BASE/1003
    // (Retry looks again, Default stores nothing).
    void write_field(std::string_view name, const Value& v);

  private:
    Current<Workspace> registered_{*this}; // first made, last gone
    std::string dir_;
    std::shared_ptr<FileIo> files_;
    std::map<int, std::unique_ptr<dbf::Table>> areas_;
    int current_ = 1;
    std::uint64_t tables_closed_ = 0;
    Vm* vm_;
};

} // namespace rt
