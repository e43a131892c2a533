// Writing a table's fields: the record buffer's changed bytes to the file,
// flushed, with the operator deciding at every failure; and the close.
//
// A failed write or flush leaves the changed bytes on the disk unknown (a
// failed fdatasync may even have marked the pages clean, so that a second
// flush reports success without them): whatever is retried is written
// again before it is flushed again, and nothing counts as stored, or
// shows as stored, before a flush of it succeeded.
//
// A lost connection to the file's server leaves the handle dead: writing
// through it again reaches nothing. So a retry after one opens the file
// anew, and writes only when that is the same file, of the same size.
#include "dbf/table.hpp"

#include "dbf/field_codec.hpp"

#include <algorithm>
#include <cstring>

namespace rt::dbf {

namespace {

bool connection_lost(FileError e) {
    return e.code == dos::NetnameDeleted || e.code == dos::UnexpectedNetError ||
           e.code == dos::BadNetpath;
}

// A failure the table finds itself, with no call of the system behind it.
FileError found(int code) { return FileError{code, 0}; }

} // namespace

void Table::put(int index, const Value& v) {
    const auto i = static_cast<std::size_t>(index);
    const FieldDesc& f = header_.fields.at(i);
    if (recno_ < 1 || recno_ > lastrec()) return; // the blank record holds nothing
    const std::span<const std::uint8_t> current(record_.data() + f.offset,
                                                static_cast<std::size_t>(f.width));
    // A variable-length field's bytes come with its bit in the null flags
    // (the value of a NULL one is no value of its bytes: none are kept).
    const bool varlength = f.varlength_bit >= 0;
    bool shorter = false;
    std::variant<std::string, EncodeFailure> encoded = EncodeFailure::Type;
    if (varlength) {
        auto r = is_null(f) ? encode_varlength(f, v, {}, false)
                            : encode_varlength(f, v, current, is_shorter(f));
        if (auto* bytes = std::get_if<VarlengthBytes>(&r)) {
            encoded = std::move(bytes->bytes);
            shorter = bytes->shorter;
        } else {
            encoded = std::get<EncodeFailure>(r);
        }
    } else {
        encoded = encode_field(f, v, current);
    }
    if (auto* failure = std::get_if<EncodeFailure>(&encoded)) {
        if (*failure == EncodeFailure::Type)
            raise(Error::of(request_.driver, errcode::dbf::DataType, upper_names_[i])
                      .allow_default());
        else
            raise(Error::of(request_.driver, errcode::dbf::DataWidth, upper_names_[i])
                      .allow_default());
        return; // Default: nothing is stored, the field keeps its value
    }
    if (request_.read_only) {
        raise(error(errcode::dbf::Write, found(dos::AccessDenied)).allow_default());
        return;
    }
    const std::string& bytes = std::get<std::string>(encoded);
    std::memcpy(record_.data() + f.offset, bytes.data(), bytes.size());
    mark_changed({f.offset, f.offset + bytes.size()});
    // The field holds a value now: its NULL bit goes, its varlength bit
    // says whether it is shorter than its width, the others stay, and the
    // byte that holds a changed bit is written with the field.
    if (is_null(f)) put_flag(f.null_bit, false);
    if (varlength && is_shorter(f) != shorter) put_flag(f.varlength_bit, shorter);
}

void Table::put_flag(int bit, bool on) {
    const std::size_t at = flag_byte(bit);
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    record_[at] = static_cast<std::uint8_t>(on ? record_[at] | mask : record_[at] & ~mask);
    mark_changed({at, at + 1});
}

void Table::mark_changed(ByteRange r) {
    // Ranges that touch become one: one write where the bytes are together.
    auto at = std::find_if(changed_.begin(), changed_.end(),
                           [&](const ByteRange& c) { return c.end >= r.first; });
    while (at != changed_.end() && at->first <= r.end) {
        r = {std::min(r.first, at->first), std::max(r.end, at->end)};
        at = changed_.erase(at);
    }
    changed_.insert(at, r);
}

void Table::flush() {
    if (!file_) return;
    if (outgoing_) put_back();
    if (changed_.empty()) return;
    Change c{recno_, clean_, record_, std::move(changed_)};
    changed_.clear();
    store(std::move(c));
}

void Table::store(Change change) {
    // Kept here while the operator is asked: a Quit leaves it for the close.
    outgoing_ = std::move(change);
    Change& c = *outgoing_;
    bool stored = false;
    for (;;) {
        const FileError failure = put_on_disk(c);
        if (!failure.failed()) {
            stored = !c.restoring;
            break;
        }
        if (raise(error(errcode::dbf::Write, failure).allow_retry().allow_default()) ==
            Recovery::Retry)
            continue;
        // Nothing of the change reached the file, or the name leads
        // elsewhere (the file it leads to never had the change, and the one
        // the table holds is no longer the table): nothing to put back.
        if (!c.written || failure.code == dos::FileNotFound) break;
        if (c.restoring) {
            // Default again, at the old bytes' own failure: the table shows
            // them, and they get one more try at the next move or the close.
            settle(c, false);
            return;
        }
        c.restoring = true;
    }
    const Change done = std::move(c);
    outgoing_.reset();
    settle(done, stored);
}

FileError Table::put_on_disk(Change& c) {
    if (reconnect_)
        if (FileError e = reopen(); e.failed()) return e;
    const FileError e = write_change(c);
    if (connection_lost(e)) reconnect_ = true;
    return e;
}

FileError Table::write_change(Change& c) {
    const std::vector<std::uint8_t>& bytes = c.restoring ? c.before : c.after;
    const std::uint64_t at = header_.record_offset(c.recno);
    if (FileError e = check_file(at + header_.record_length); e.failed()) return e;
    c.written = true;
    for (const ByteRange& r : c.ranges) {
        const std::size_t n = r.end - r.first;
        IoResult w =
            file_->write(bytes.data() + r.first, n, static_cast<std::int64_t>(at + r.first));
        if (!w.ok()) return w.error;
        // Fewer bytes and no error: the usual reason is a full disk, and
        // the operator is told so.
        if (static_cast<std::size_t>(w.value) != n) return found(dos::DiskFull);
    }
    // At once, not at the end: a value the grid shows as stored survives a
    // power cut.
    return file_->sync_data().error;
}

FileError Table::check_file(std::uint64_t end) {
    // Where the system keeps every other open out, neither the name nor the
    // size can have changed: no call is needed.
    if (file_->others_kept_out()) return {};
    // The open file's size and identity come in one call, which the check
    // of the size needs anyway; the name's identity in a second. A file
    // whose last name was removed has no name that leads to it, so the
    // identities cannot match.
    StatResult held = file_->stat();
    if (!held.ok()) return held.error;
    StatResult named = files_.stat(path_);
    if (!named.ok()) return named.error;
    if (named.stat.device != held.stat.device || named.stat.file != held.stat.file)
        return found(dos::FileNotFound);
    // A record lies inside the file or it is not written: a file that
    // another program cut short must not grow back with a gap of zeros.
    if (static_cast<std::uint64_t>(held.stat.size) < end) return found(dos::HandleEof);
    return {};
}

FileError Table::reopen() {
    // The dead handle goes first: it would keep the new open out.
    file_->close();
    OpenedFile o = files_.open(path_, OpenMode{!request_.read_only, !request_.shared});
    if (!o.ok()) return o.error;
    const StatResult s = o.file->stat();
    if (!s.ok()) return s.error;
    // Another file at the name, or the file changed while the connection
    // was gone: none of the change goes into it.
    if (s.stat.device != held_.device || s.stat.file != held_.file || s.stat.size != held_.size)
        return found(dos::FileNotFound);
    file_ = std::move(o.file);
    reconnect_ = false;
    return {};
}

void Table::settle(const Change& c, bool stored) {
    const std::vector<std::uint8_t>& now = stored ? c.after : c.before;
    window_.store(c.recno, now.data());
    if (c.recno == recno_ && changed_.empty()) record_ = clean_ = now;
}

void Table::put_back() {
    Change c = std::move(*outgoing_);
    outgoing_.reset();
    settle(c, false);
    if (!c.written) return; // the file never saw a byte of it
    c.restoring = true;
    // Nobody may be left to answer (the run is on its way out): one try,
    // and a failure is reported, not retried.
    if (FileError e = put_on_disk(c); e.failed())
        raise(error(errcode::dbf::Write, e).allow_default());
}

void Table::sync_all() {
    // Every change stored was flushed when it was written: a handle whose
    // connection is lost has nothing left to bring to the disk, and a retry
    // through it would reach nothing.
    if (reconnect_) return;
    for (;;) {
        IoResult r = file_->sync();
        if (r.ok()) return;
        if (connection_lost(r.error)) {
            reconnect_ = true;
            raise(error(errcode::dbf::Write, r.error).allow_default());
            return;
        }
        if (raise(error(errcode::dbf::Write, r.error).allow_retry().allow_default()) ==
            Recovery::Default)
            return;
    }
}

void Table::close() {
    if (!file_) return;
    if (!request_.read_only) {
        flush();
        sync_all();
    }
    // A handle whose connection was lost is dead or closed already: its
    // close tells nothing.
    IoResult r = reconnect_ ? IoResult{} : file_->close();
    file_.reset();
    place_eof(true);
    if (!r.ok()) {
        // The descriptor is gone whatever close says, so there is nothing
        // to try again; the operator still learns that the file may not
        // hold what was written.
        raise(error(errcode::dbf::Write, r.error).allow_default());
    }
}

} // namespace rt::dbf
