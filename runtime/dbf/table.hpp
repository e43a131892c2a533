// One open table: its file (held under the whole-file locks of the open
// for as long as it is open), its header, the record pointer with the begin and end states,
// and the record buffer through which fields are read and written.
//
// Invariants:
// - the record pointer is on a record 1..lastrec, or on the blank record
//   lastrec + 1 (end of file), whose fields read as blanks of their types;
// - the record buffer holds the current record's bytes; a changed buffer
//   reaches the file as one write of exactly that record, before the
//   pointer moves and at close, and nothing else of the file is written;
// - a record written is flushed to the disk before the write counts as
//   done; a record is only ever written inside the file as it is now (a
//   file cut short under the table is never extended);
// - a record that could not be written is either written later (Retry) or
//   given up with the file holding the old record (Default); one written
//   whose flush to disk failed is flushed again (Retry) or left as written
//   (Default). A field on disk is old or new, never part of each, and the
//   record buffer and the window show what the file holds;
// - errors go through the runtime's error door; after an exception from it
//   (Quit) the table is still consistent and a later close writes what is
//   still pending.
#pragma once

#include "dbf/file_io.hpp"
#include "dbf/header.hpp"
#include "dbf/record_window.hpp"
#include "vm/error.hpp"
#include "vm/settings.hpp"
#include "vm/value.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt::dbf {

struct OpenRequest {
    std::string driver = "DBFNTX";  // the subsystem named in errors
    std::string dir;                // the working directory
    std::string file;               // as asked for, extension added ("ITENS.dbf")
    std::string alias;              // upper-case
    bool shared = false;
    bool read_only = false;
};

class Table;
using OpenResult = std::variant<std::unique_ptr<Table>, Error>;

class Table {
  public:
    // Opens and locks the file and reads its header; the record pointer is
    // not placed yet (go_top). On failure the error to raise, the file
    // already released. The run's `settings` outlive the table: their
    // "deleted" setting decides, at every move, whether records marked
    // deleted are passed over.
    static OpenResult open(FileIo& io, const OpenRequest& request, const Settings& settings);

    // Releases the file without writing: close() is the way that writes.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& alias() const { return request_.alias; }
    const std::string& file_name() const { return request_.file; }
    const std::string& path() const { return path_; }
    const TableHeader& header() const { return header_; }
    bool is_open() const { return file_ != nullptr; }

    // --- the record pointer
    void go_top();
    void go_bottom();
    void go_to(std::uint64_t recno);
    void skip(std::int64_t n);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    std::uint64_t recno() const { return recno_; }
    std::uint64_t lastrec() const { return header_.records; }
    bool deleted() const;

    // --- fields of the current record
    // 0-based index of the field of that name (any case), or -1.
    int field_index(std::string_view name) const;
    Value get(int index) const;
    // Stores into the record buffer; raises the data type and width errors.
    void put(int index, const Value& v);

    // Writes a pending change, flushes and closes (which releases the
    // locks). Safe to call again after it threw, and after it succeeded.
    void close();

  private:
    Table(std::unique_ptr<File> file, OpenRequest request, const Settings& settings, std::string path,
          TableHeader header);

    bool hide_deleted() const;
    // Whether the current record's null flags mark field `f` NULL; the
    // record byte that holds its bit (for a field that has one).
    bool is_null(const FieldDesc& f) const;
    std::size_t null_flags_byte(const FieldDesc& f) const;
    bool visible(const std::uint8_t* record) const;
    // The first visible record from `from` on in direction `dir` (+1 or -1),
    // `from` included; 0 when there is none before the end.
    enum class Scan { Found, None, Failed };
    Scan scan(std::uint64_t from, int dir, std::uint64_t& found);
    // The window holding `recno`, read when needed (about `bytes` from it
    // in the direction of the move); false when the read failed and the
    // operator let it go.
    bool ensure(std::uint64_t recno, bool forward, std::size_t bytes);
    // The first block a scan reads: as much as holds a page of visible
    // records and some, at the share of visible records seen so far, so
    // that on a table whose deletions are scattered one read finds the
    // page; later blocks of the same scan are large.
    static constexpr std::uint64_t kWantedVisible = 64;
    std::size_t first_block(bool hide) const;
    void place(std::uint64_t recno);  // a record the window holds
    void place_eof(bool bof);

    void remember_hidden(std::uint64_t lo, std::uint64_t hi);

    // An error of this table's file, allowing Quit only until more is added.
    Error error(ErrorCode code, int os_code) const;
    // Writes the pending change and flushes it to disk; raises until it is
    // written or given up.
    void flush();
    // One write of record `recno`, only where the file still holds it: 0 or
    // the code of the failure.
    int write_once(std::uint64_t recno, const std::uint8_t* bytes);
    // Writes `bytes` as record `recno`. When the operator gives up, `old`
    // (the record as the file held it) is put back, in case part of the new
    // bytes reached the file. True when the new bytes are in the file.
    bool write_record(std::uint64_t recno, const std::uint8_t* bytes, const std::uint8_t* old);
    // A written record given up on: the table shows `before` again.
    void give_up(std::uint64_t recno, const std::vector<std::uint8_t>& before);
    enum class Flush { Data, All };
    void sync(Flush what);
    void release() noexcept;

    std::unique_ptr<File> file_;  // null once closed
    OpenRequest request_;
    const Settings& settings_;
    std::string path_;
    TableHeader header_;
    std::vector<std::string> upper_names_;
    RecordWindow window_;

    std::uint64_t recno_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<std::uint8_t> record_;  // the current record as it may be changed
    std::vector<std::uint8_t> clean_;   // the current record as the file holds it
    std::vector<std::uint8_t> blank_;   // the blank record after the last one
    bool dirty_ = false;

    // Records written since the last flush to disk, kept so that a failed
    // flush can write them again before it is repeated (a failed flush may
    // drop the pages it could not write), with the record as it was before,
    // for when the operator gives the rewrite up. Every write is flushed at
    // once and a flush that succeeds or is defaulted empties this, so it
    // holds the one record whose flush a Quit cut short.
    struct Unsynced {
        std::vector<std::uint8_t> before, after;
    };
    std::map<std::uint64_t, Unsynced> unsynced_;
    bool resync_needed_ = false;  // the last flush failed: write unsynced_ again first

    // The longest stretch of records a scan found all marked deleted, so
    // that crossing it again (the grid runs back over it to fill its page
    // and forward again) costs no second read. Records the table writes
    // into it end it.
    struct HiddenRun {
        std::uint64_t lo = 1, hi = 0;  // empty when hi < lo
        bool empty() const { return hi < lo; }
        bool holds(std::uint64_t r) const { return r >= lo && r <= hi; }
    };
    HiddenRun hidden_;
};

} // namespace rt::dbf
