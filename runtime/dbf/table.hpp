// One open table: its file (held under the whole-file locks of the open
// for as long as it is open), its header, the record pointer with the begin and end states,
// and the record buffer through which fields are read and written.
//
// Invariants:
// - the record pointer is on a record 1..lastrec, or on the blank record
//   lastrec + 1 (end of file), whose fields read as blanks of their types;
// - the record buffer holds the current record's bytes; the bytes of it
//   that the fields put changed (and only those: never the deletion flag,
//   never another field, which another program may have changed since the
//   record was read) reach the file before the pointer moves and at close,
//   and nothing else of the file is written;
// - before each write the name the table was opened by still leads to the
//   file it holds (same device and file number, not removed) and the record
//   still lies inside the file: nothing is written into a file that another
//   program replaced or removed, or cut short (which must not grow back);
// - a change counts as stored only once it is flushed to the disk. Until
//   then it is the outgoing change: a failed write or flush leaves its bytes
//   on the disk unknown, so Retry writes them again and flushes, and Default
//   writes the bytes as they were before the change and flushes (the
//   alert comes again until one of the two is on the disk); where nothing
//   of the change reached the file, or the name no longer leads to it,
//   Default writes nothing. The record buffer and the window then show the
//   change or the old bytes, as stored;
// - errors go through the runtime's error door; after Quit at a failed
//   write or flush the outgoing change is given up: the next close (the
//   one on the way out) puts the old bytes back once and flushes, so that
//   the file holds what the operator was told, never the change.
#pragma once

#include "dbf/file_io.hpp"
#include "dbf/header.hpp"
#include "dbf/record_window.hpp"
#include "vm/error.hpp"
#include "vm/settings.hpp"
#include "vm/value.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt::dbf {

struct OpenRequest {
    std::string driver = "DBFNTX"; // the subsystem named in errors
    std::string dir;               // the working directory
    std::string file;              // as asked for, extension added ("ITENS.dbf")
    std::string alias;             // upper-case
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
    const std::string& path() const { return path_; }
    const TableHeader& header() const { return header_; }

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
    // 0-based index of the field of that name (any case), or -1; a field
    // the driver only keeps (FieldDesc::readable) is found by no name.
    int field_index(std::string_view name) const;
    Value get(int index) const;
    // Stores into the record buffer; raises the data type and width errors.
    void put(int index, const Value& v);

    // Writes a pending change, flushes and closes (which releases the
    // locks). Safe to call again after it threw, and after it succeeded.
    void close();

  private:
    Table(FileIo& files, std::unique_ptr<File> file, OpenRequest request, const Settings& settings,
          std::string path, TableHeader header);

    bool hide_deleted() const;
    // Whether the current record's null flags mark field `f` NULL, or a
    // variable-length one shorter than its width; the record byte that holds
    // bit `bit` of the null flags, and the bit itself (false for -1).
    bool is_null(const FieldDesc& f) const { return flag(f.null_bit); }
    bool is_shorter(const FieldDesc& f) const { return flag(f.varlength_bit); }
    bool flag(int bit) const;
    std::size_t flag_byte(int bit) const;
    // Sets or clears bit `bit` of the null flags, and marks its byte changed.
    void put_flag(int bit, bool on);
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
    void place(std::uint64_t recno); // a record the window holds
    void place_eof(bool bof);

    void remember_hidden(std::uint64_t lo, std::uint64_t hi);

    // An error of this table's file, allowing Quit only until more is added.
    Error error(ErrorCode code, FileError why) const;

    // --- the write path (table_write.cpp)
    // Bytes [first, end) of the record buffer, changed by a put.
    struct ByteRange {
        std::size_t first, end;
    };
    // The range joins the changed ones (a field, and for a field that can
    // be null the byte of its null flag).
    void mark_changed(ByteRange r);
    // The change of the current record on its way to the disk.
    struct Change {
        std::uint64_t recno = 0;
        std::vector<std::uint8_t> before, after; // the whole record, old and new
        std::vector<ByteRange> ranges;
        bool restoring = false; // Default chosen: the old bytes go back
        bool written = false;   // a write of it was tried: the file may hold part of it
    };
    // Stores the pending change: raises until it or the old bytes are on
    // the disk (or Quit).
    void flush();
    void store(Change change);
    // One try at bringing the change's ranges, new or (restoring) old, to
    // the disk: the file checked, written, flushed. None, or the failure.
    FileError put_on_disk(Change& change);
    FileError write_change(Change& change);
    // None when the name still leads to the open file and it holds `end`
    // bytes; else the failure to show.
    FileError check_file(std::uint64_t end);
    // After the connection to the file's server was lost: the file opened
    // anew as the table opened it, taken only when it is the same file
    // (the same identity and size); none, or the failure to show.
    FileError reopen();
    // The change as the disk now holds it: new or old.
    void settle(const Change& change, bool stored);
    // A change that Quit left outgoing: its old bytes back, one try.
    void put_back();
    void sync_all();
    void release() noexcept;

    FileIo& files_;              // the file system the name is looked up in
    std::unique_ptr<File> file_; // null once closed
    OpenRequest request_;
    const Settings& settings_;
    std::string path_;
    TableHeader header_;
    std::vector<std::string> upper_names_;
    RecordWindow window_;

    std::uint64_t recno_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<std::uint8_t> record_; // the current record as it may be changed
    std::vector<std::uint8_t> clean_;  // the current record as the file holds it
    std::vector<std::uint8_t> blank_;  // the blank record after the last one
    std::vector<ByteRange> changed_;   // of record_, sorted and apart; empty: unchanged
    std::optional<Change> outgoing_;   // set while a change is stored; left by a Quit
    FileStat held_;                    // the file as opened: its identity and size
    bool reconnect_ = false;           // the handle's connection was lost: reopen first

    // The longest stretch of records a scan found all marked deleted, so
    // that crossing it again (the grid runs back over it to fill its page
    // and forward again) costs no second read. The table's own writes
    // never touch a deletion flag, so they leave it standing.
    struct HiddenRun {
        std::uint64_t lo = 1, hi = 0; // empty when hi < lo
        bool empty() const { return hi < lo; }
        bool holds(std::uint64_t r) const { return r >= lo && r <= hi; }
    };
    HiddenRun hidden_;
};

} // namespace rt::dbf
