// Golden files on disk.
#include "catalogue/golden_file.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace catalogue {

namespace {

// An unset variable reads as an empty text, so the comparisons in updating_golden_files fail for
// it.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

} // namespace

std::filesystem::path golden_path(const std::string& case_name) {
    return std::filesystem::path(VARNELI_GOLDEN_DIR) / (case_name + ".txt");
}

std::optional<Picture> read_golden(const std::string& case_name, std::string& why) {
    std::ifstream in(golden_path(case_name), std::ios::binary);
    if (!in) {
        why = "no golden file " + golden_path(case_name).string() +
              " (scripts/update-screens writes it)";
        return std::nullopt;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    auto p = from_text(text, why);
    // from_text leaves its reason in `why`; the path goes in front of it so that a failed test
    // names the file to open.
    if (!p) why = golden_path(case_name).string() + ": " + why;
    return p;
}

void write_golden(const std::string& case_name, const Picture& p) {
    // Binary mode keeps "\n" as it is on Windows too; framed refuses a row that ends in a carriage
    // return.
    std::ofstream out(golden_path(case_name), std::ios::binary | std::ios::trunc);
    out << to_text(case_name, p);
    if (!out) throw std::runtime_error("cannot write " + golden_path(case_name).string());
}

bool updating_golden_files() {
    if (env("VARNELI_UPDATE_SCREENS") != "1") return false;
    // Asked only after the update variable, so a run in CI that just compares has already returned
    // false and does not throw.
    if (env("CI") == "true")
        throw std::runtime_error("the golden files are never written in CI: only compared");
    return true;
}

bool shows(const Picture& p, const std::string& text) {
    for (int r = 0; r < p.rows; ++r) {
        // The cells of one row are joined before the search, so a text that runs on into the next
        // row is not found.
        std::string row;
        for (int c = 0; c < p.cols; ++c) row += p.char_at(r, c);
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string mismatch_report(const std::string& case_name, const Picture& want, const Picture& got) {
    return "the screen is not " + golden_path(case_name).string() + "\n" + side_by_side(want, got) +
           "the screen shown, as a golden file:\n" + to_text(case_name, got);
}

} // namespace catalogue
