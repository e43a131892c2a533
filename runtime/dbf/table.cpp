// Opening a table, moving its record pointer and reading its fields (the
// writes are in table_write.cpp).
#include "dbf/table.hpp"

#include "dbf/code_page_file.hpp"
#include "dbf/field_codec.hpp"
#include "dbf/table_name.hpp"
#include "text/strings.hpp"
#include "vm/settings.hpp"

#include <algorithm>
#include <cstring>

namespace rt::dbf {

namespace {

// The error of a failed call on a table's file: the code the operator is
// shown, and the system's words for a maintainer.
Error file_error(std::string_view driver, ErrorCode code, std::string file, FileError why) {
    return Error::of(driver, code, std::move(file))
        .with_os_code(why.code)
        .with_system_error(system_error_words(why.system));
}

} // namespace

OpenResult Table::open(FileIo& io, const OpenRequest& rq, const Settings& settings) {
    auto fail = [&](ErrorCode code, FileError why) {
        return file_error(rq.driver, code, rq.file, why).allow_retry().allow_default();
    };
    const bool writable = !rq.read_only;
    std::string path = join_path(rq.dir, rq.file);
    const OpenMode mode{writable, !rq.shared};
    OpenedFile o = io.open(path, mode);
    if (!o.ok() && o.error.code == dos::FileNotFound) {
        if (auto other = find_ignoring_case(io, rq.dir, rq.file)) {
            path = *other;
            o = io.open(path, mode);
        }
    }
    if (!o.ok()) return fail(errcode::dbf::Open, o.error);
    // `o` owns the file until the table does: every way out before that
    // releases it, and with it the locks.
    File& file = *o.file;

    StatResult s = file.stat();
    if (!s.ok()) return fail(errcode::dbf::Read, s.error);
    const auto size = static_cast<std::uint64_t>(s.stat.size);

    // The header and the first records in one read of a small block, which
    // holds every header but those of tables of a few hundred fields (the
    // rest of those is read after it): a large table costs no more to open
    // than a small one, and a small one is read whole.
    std::vector<std::uint8_t> head;
    std::size_t got = 0;
    // Returns the failed read's error, none when it went well.
    auto read_up_to = [&](std::uint64_t want) -> FileError {
        head.resize(static_cast<std::size_t>(std::min(want, size)));
        while (got < head.size()) {
            IoResult r =
                file.read(head.data() + got, head.size() - got, static_cast<std::int64_t>(got));
            if (!r.ok()) return r.error;
            if (r.value == 0) break;
            got += static_cast<std::size_t>(r.value);
        }
        head.resize(got);
        return {};
    };
    FileError e = read_up_to(RecordWindow::kSmallBlock);
    if (!e.failed() && got == RecordWindow::kSmallBlock && stated_header_length(head) > got)
        e = read_up_to(std::min<std::uint64_t>(stated_header_length(head), kMaxHeaderBytes));
    if (e.failed()) return fail(errcode::dbf::Read, e);

    HeaderResult parsed = parse_header(head, size);
    if (auto* f = std::get_if<HeaderFailure>(&parsed)) {
        // The file ends before its header does (an empty file too).
        if (f->kind == HeaderFailure::Kind::Short)
            return fail(errcode::dbf::Read, FileError{dos::HandleEof, 0});
        return fail(errcode::dbf::Corruption, {});
    }
    TableHeader header = std::get<TableHeader>(std::move(parsed));
    // A table that declares no code page may name it in a file beside it.
    if (header.language_driver == 0) {
        const CodePage named = code_page_beside(io, path);
        for (FieldDesc& f : header.fields) f.code_page = named;
    }
    auto table = std::unique_ptr<Table>(
        new Table(io, std::move(o.file), rq, settings, std::move(path), std::move(header)));
    table->window_.keep_first_records(head);
    table->held_ = s.stat;
    return table;
}

Table::Table(FileIo& files, std::unique_ptr<File> file, OpenRequest request,
             const Settings& settings, std::string path, TableHeader header)
    : files_(files), file_(std::move(file)), request_(std::move(request)), settings_(settings),
      path_(std::move(path)), header_(std::move(header)), window_(header_) {
    blank_.assign(header_.record_length, ' ');
    for (const auto& f : header_.fields) {
        upper_names_.push_back(UPPER(f.name));
        std::string b = blank_bytes(f);
        std::copy(b.begin(), b.end(), blank_.begin() + f.offset);
    }
    record_ = clean_ = blank_;
    recno_ = header_.records + 1;
}

Table::~Table() { release(); }

void Table::release() noexcept { file_.reset(); }

Error Table::error(ErrorCode code, FileError why) const {
    return file_error(request_.driver, code, request_.file, why);
}

bool Table::hide_deleted() const { return settings_.on(set::Deleted); }

bool Table::ensure(std::uint64_t recno, bool forward, std::size_t bytes) {
    if (window_.find(recno)) return true;
    if (!file_) return false;
    for (;;) {
        auto r = window_.load(*file_, recno, forward, bytes);
        if (r.ok) return true;
        if (raise(error(errcode::dbf::Read, r.error).allow_retry().allow_default()) ==
            Recovery::Default)
            return false;
    }
}

Table::Scan Table::scan(std::uint64_t from, int dir, std::uint64_t& found) {
    const bool hide = hide_deleted();
    const std::uint64_t last = lastrec();
    std::uint64_t r = from;
    std::size_t block = first_block(hide);
    // The stretch of hidden records this scan has crossed, from `from` on.
    auto crossed = [&](std::uint64_t stop) {
        if (stop == from) return;
        remember_hidden(dir > 0 ? from : stop + 1, dir > 0 ? stop - 1 : from);
    };
    while (r >= 1 && r <= last) {
        if (hide && hidden_.holds(r)) {
            r = dir > 0 ? hidden_.hi + 1 : hidden_.lo - 1;
            continue;
        }
        if (!ensure(r, dir > 0, block)) return Scan::Failed;
        block = RecordWindow::kLargeBlock;
        if (!hide) {
            found = r;
            return Scan::Found;
        }
        // The deletion flags of the window up to the known stretch, in
        // memory: one byte a record apart.
        std::uint64_t end = dir > 0 ? window_.last() : window_.first();
        if (!hidden_.empty()) {
            if (dir > 0 && hidden_.lo > r && hidden_.lo <= end) end = hidden_.lo - 1;
            if (dir < 0 && hidden_.hi < r && hidden_.hi >= end) end = hidden_.hi + 1;
        }
        const std::uint64_t low = dir > 0 ? r : end; // the lowest record of the stretch
        const std::uint64_t n = (dir > 0 ? end - r : r - end) + 1;
        const std::uint8_t* base = window_.find(low);
        const std::size_t length = header_.record_length;
        for (std::uint64_t k = 0; k < n; ++k) {
            const std::uint64_t i = dir > 0 ? k : n - 1 - k;
            if (base[i * length] != '*') {
                crossed(low + i);
                found = low + i;
                return Scan::Found;
            }
        }
        r = dir > 0 ? end + 1 : end - 1;
    }
    if (hide) crossed(r);
    return Scan::None;
}

std::size_t Table::first_block(bool hide) const {
    const std::uint64_t seen = window_.records_seen(), visible = window_.visible_seen();
    if (!hide || seen == 0) return RecordWindow::kSmallBlock;
    if (visible == 0) return RecordWindow::kLargeBlock;
    // The bytes that hold kWantedVisible visible records, at the share of
    // visible records seen so far.
    const std::uint64_t bytes = kWantedVisible * header_.record_length * seen / visible;
    return static_cast<std::size_t>(
        std::clamp<std::uint64_t>(bytes, RecordWindow::kSmallBlock, RecordWindow::kLargeBlock));
}

void Table::remember_hidden(std::uint64_t lo, std::uint64_t hi) {
    if (lo > hi) return;
    // The longest stretch seen is kept: a later scan that crosses it again
    // crosses it as part of its own, which is then the longer one.
    if (hidden_.empty() || hi - lo >= hidden_.hi - hidden_.lo) hidden_ = HiddenRun{lo, hi};
}

void Table::place(std::uint64_t recno) {
    const std::uint8_t* p = window_.find(recno);
    record_.assign(p, p + header_.record_length);
    clean_ = record_;
    recno_ = recno;
    changed_.clear();
    bof_ = eof_ = false;
}

void Table::place_eof(bool bof) {
    record_ = clean_ = blank_;
    recno_ = lastrec() + 1;
    changed_.clear();
    eof_ = true;
    bof_ = bof;
}

void Table::go_top() {
    flush();
    std::uint64_t r = 0;
    if (scan(1, +1, r) == Scan::Found)
        place(r);
    else
        place_eof(true);
}

void Table::go_bottom() {
    flush();
    std::uint64_t r = 0;
    if (scan(lastrec(), -1, r) == Scan::Found)
        place(r);
    else
        place_eof(true);
}

void Table::go_to(std::uint64_t recno) {
    flush();
    if (recno >= 1 && recno <= lastrec() && ensure(recno, true, RecordWindow::kSmallBlock))
        place(recno);
    else
        place_eof(true);
}

void Table::skip(std::int64_t n) {
    flush();
    const std::uint64_t last = lastrec();
    if (n == 0) {
        // Reads the record again; the begin and end states stay.
        if (recno_ >= 1 && recno_ <= last && ensure(recno_, true, RecordWindow::kSmallBlock)) {
            bool b = bof_;
            place(recno_);
            bof_ = b;
        }
        return;
    }
    const std::uint64_t steps =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::uint64_t cur = recno_ > last ? last + 1 : recno_;
    if (n > 0) {
        if (cur > last) {
            // Already at the end: it stays, and so does the begin state (both
            // are true while no record is visible).
            place_eof(bof_);
            return;
        }
        for (std::uint64_t k = 0; k < steps; ++k) {
            std::uint64_t r = 0;
            if (scan(cur + 1, +1, r) != Scan::Found) {
                place_eof(false);
                return;
            }
            cur = r;
        }
        place(cur);
        return;
    }
    const std::uint64_t start = cur;
    for (std::uint64_t k = 0; k < steps; ++k) {
        std::uint64_t r = 0;
        Scan s = cur > 1 ? scan(cur - 1, -1, r) : Scan::None;
        if (s == Scan::Failed) {
            place_eof(true);
            return;
        }
        if (s == Scan::None) {
            // Ran off the top: the pointer stays on the first visible record.
            if (cur != start) {
                if (!ensure(cur, false, RecordWindow::kSmallBlock)) {
                    place_eof(true);
                    return;
                }
                place(cur);
            } else if (scan(1, +1, r) == Scan::Found) {
                place(r);
            } else {
                place_eof(true);
                return;
            }
            bof_ = true;
            return;
        }
        cur = r;
    }
    place(cur);
}

bool Table::deleted() const { return recno_ >= 1 && recno_ <= lastrec() && record_[0] == '*'; }

int Table::field_index(std::string_view name) const {
    std::string u = UPPER(name);
    for (std::size_t i = 0; i < upper_names_.size(); ++i)
        if (upper_names_[i] == u && header_.fields[i].readable) return static_cast<int>(i);
    return -1;
}

std::size_t Table::flag_byte(int bit) const {
    const FieldDesc& flags = header_.fields[static_cast<std::size_t>(header_.null_flags)];
    return flags.offset + static_cast<std::size_t>(bit) / 8;
}

bool Table::flag(int bit) const {
    return bit >= 0 && (record_[flag_byte(bit)] >> (bit % 8) & 1) != 0;
}

Value Table::get(int index) const {
    const FieldDesc& f = header_.fields.at(static_cast<std::size_t>(index));
    // NULL has no value of its own in the runtime: it reads as the blank.
    const bool null = is_null(f);
    const std::uint8_t* bytes = null ? blank_.data() : record_.data();
    return decode_field(
        f, std::span<const std::uint8_t>(bytes + f.offset, static_cast<std::size_t>(f.width)),
        !null && is_shorter(f));
}

} // namespace rt::dbf
