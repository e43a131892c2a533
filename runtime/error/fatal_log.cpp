// Appending to hb_out.log.
#include "error/fatal_log.hpp"

#include <ctime>
#include <fstream>

namespace rt {

void append_fatal_log(const std::string& directory, const std::string& text) {
    std::string path = (directory.empty() ? std::string(".") : directory) + "/hb_out.log";
    std::ofstream log(path, std::ios::app);
    if (!log) return;
    std::time_t now = std::time(nullptr);
    char when[64] = {};
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    log << "Application Internal Error - " << when << "\n"
        << "Unrecoverable error: " << text << "\n\n";
}

} // namespace rt
