// Finding the table file by name.
#include "dbf/table_name.hpp"
#include "text/strings.hpp"

namespace rt::dbf {

namespace {

// Turns a table name into the path of an entry in its folder. find_ignoring_case joins directory
// and name, splits the result at the last slash, lists that folder and lets match_name choose. It
// adds no extension itself, so with_extension has to run first.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UPPER(a) == UPPER(b);
}

} // namespace

std::string with_extension(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // Only the part after the last slash is searched for a dot: "old.d/ITENS" still becomes
    // "old.d/ITENS.dbf".
    if (last.find('.') != std::string_view::npos) return std::string(name);
    return std::string(name) + ".dbf";
}

std::optional<std::string> match_name(std::string_view wanted,
                                      const std::vector<std::string>& entries) {
    std::optional<std::string> best;
    for (const auto& e : entries) {
        // An exact name may come after a looser match, so the loop runs on until it meets one.
        if (e == wanted) return e;
        if (same_ignoring_case(e, wanted) && (!best || e < *best)) best = e;
    }
    return best;
}

std::string join_path(const std::string& dir, const std::string& file) {
    if (dir.empty() || (!file.empty() && file.front() == '/')) return file;
    if (dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

std::optional<std::string> find_ignoring_case(FileIo& io, const std::string& dir,
                                              const std::string& file) {
    std::string full = join_path(dir, file);
    std::size_t slash = full.rfind('/');
    // The folder keeps its slash, so "/ITENS.dbf" lists "/" and the match is appended without a
    // separator.
    std::string folder = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? full : full.substr(slash + 1);

    FolderListing listing = io.list(folder);
    if (!listing.ok()) return std::nullopt;
    auto m = match_name(last, listing.names);
    if (!m) return std::nullopt;
    return slash == std::string::npos ? *m : folder + *m;
}

} // namespace rt::dbf
