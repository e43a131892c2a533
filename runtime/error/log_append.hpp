// Appending to a log file in a folder others may write to (a shared table
// folder): a link at the log's name is never followed, so the program
// cannot be made to append to some other file; the link is left alone.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Appends `bytes` to the regular file `path`, made when missing. False when
// the file cannot be opened or written, or `path` is a symbolic link (on
// Windows any reparse point).
bool append_to_log(const std::string& path, std::string_view bytes);

} // namespace rt
