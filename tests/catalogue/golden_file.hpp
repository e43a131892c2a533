// Where a case's golden picture is kept, reading it, and whether this run
// writes the pictures anew instead of comparing (scripts/update-screens
// sets VARNELI_UPDATE_SCREENS=1; never in CI, where CI=true).
#pragma once

#include "catalogue/picture.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace catalogue {

std::filesystem::path golden_path(const std::string& case_name);
// The golden picture, or nothing with the reason in `why`.
std::optional<Picture> read_golden(const std::string& case_name, std::string& why);
void write_golden(const std::string& case_name, const Picture& p);

// True when this run writes the golden files; throws std::runtime_error
// when asked to in CI.
bool updating_golden_files();

// True when the picture shows `text` (UTF-8) within one of its rows.
bool shows(const Picture& p, const std::string& text);

// What a failed comparison prints: both pictures side by side, and the
// shown one as a golden file, to read or to take once it is right.
std::string mismatch_report(const std::string& case_name, const Picture& want, const Picture& got);

} // namespace catalogue
