// One entry of hb_out.log: the time and the text, appended in one write
// through the log's own open, which follows no link.
#include "error/fatal_log.hpp"

#include "error/log_append.hpp"

#include <ctime>

namespace rt {

void append_fatal_log(const std::string& directory, const std::string& text) {
    const std::string path = (directory.empty() ? std::string(".") : directory) + "/hb_out.log";
    std::time_t now = std::time(nullptr);
    char when[64] = {};
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    append_to_log(path, std::string("Application Internal Error - ") + when + "\n" +
                            "Unrecoverable error: " + text + "\n\n");
}

} // namespace rt
