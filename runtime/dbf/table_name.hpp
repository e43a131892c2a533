// Where the table file of a name is: the name as the program gives it, with
// ".dbf" added when it has no extension, in the working directory (or the
// directory the name itself carries). There is no search path.
//
// Files on the system this program comes from are found whatever the case of
// their name; on a file system that tells cases apart, a file whose name is
// exactly the one asked for wins, and otherwise the one whose name matches
// it without regard to the case of ASCII letters (the first in byte order
// when several do).
#pragma once

#include "dbf/file_io.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dbf {

// "ITENS" -> "ITENS.dbf"; a name that has an extension is kept.
std::string with_extension(std::string_view name);

// The entry among `entries` whose name equals `wanted` without regard to
// ASCII case, or nothing. An exact match is preferred.
std::optional<std::string> match_name(std::string_view wanted,
                                      const std::vector<std::string>& entries);

// The path of `file` (already with its extension) in `dir`: `file` itself
// when it is absolute or `dir` is empty.
std::string join_path(const std::string& dir, const std::string& file);

// The path of a file in `dir` (joined as above) whose name matches the last
// part of `file` without regard to case, or nothing when the directory
// holds none or cannot be read. The folder is listed through `io`.
std::optional<std::string> find_ignoring_case(FileIo& io, const std::string& dir,
                                              const std::string& file);

} // namespace rt::dbf
