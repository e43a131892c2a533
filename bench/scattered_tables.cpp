// Writing the scattered-deletion tables, ends first, the middle a hole.
#include "scattered_tables.hpp"

#include "item_table.hpp"

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace bench {

// Tells from a hash of the record number alone whether a record is visible, and writes table files
// that follow this pattern. With permille at 1000 every record is visible, at 0 none.
// write_scattered gathers neighbouring records into runs and hands them to put, which writes at
// absolute offsets, so that the records it skips stay a hole.
bool ScatteredTable::visible(std::uint64_t recno) const {
    std::uint64_t x = recno * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<int>(x % 1000) < permille;
}

tools::TableWriter scattered_layout() { return tools::TableWriter(tools::item_fields()); }

namespace {

void put(int fd, const std::string& bytes, std::uint64_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than asked, so the rest is sent again from where it stopped.
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n <= 0) throw std::runtime_error("cannot write a measurement table");
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

void write_scattered(const std::filesystem::path& dir, const ScatteredTable& t) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "ITENS.dbf";
    const tools::TableWriter layout = scattered_layout();
    // The end marker stands where one more record would begin, and adds one byte.
    const std::uint64_t size = layout.record_offset(t.records + 1) + 1;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == size && !ec) return;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    const std::string shown = layout.record(
        {tools::Blank{}, std::string("Item de medida"), 12.5, 3LL, tools::Ymd{2024, 5, 17}}, false);
    put(fd, layout.header(static_cast<std::uint32_t>(t.records)), 0);
    // The ends in runs of records, each run one write.
    std::string run;
    auto flush_run = [&](std::uint64_t first) {
        put(fd, run, layout.record_offset(first));
        run.clear();
    };
    std::uint64_t run_first = 1;
    for (std::uint64_t n = 1; n <= t.records; ++n) {
        if (!t.written(n)) {
            // The pending run must go out before the jump, since its bytes belong before the gap.
            // With 1,000,000 records and 200,000 kept, the jump happens at 200,001, sets n to
            // 800,000, and the loop goes on at 800,001.
            if (!run.empty()) flush_run(run_first);
            n = t.records - t.kept; // the loop goes on at the first record of the far end
            run_first = n + 1;
            continue;
        }
        std::string r = shown;
        r[0] = t.visible(n) ? ' ' : '*';
        // The number repeats every 100,000 records: record 100,001 gets 1 again.
        layout.put_whole(r, 0, n % 100000);
        run += r;
        if (run.size() >= (1u << 20)) {
            flush_run(run_first);
            run_first = n + 1;
        }
    }
    if (!run.empty()) flush_run(run_first);
    // Written last, so the file reaches its full size only after everything else is in it; a run
    // broken off earlier leaves a shorter file, which the size test above does not accept.
    put(fd, std::string(1, '\x1a'), size - 1);
    if (::close(fd) != 0) throw std::runtime_error("cannot write " + path.string());
}

} // namespace bench
