// Copying the template prefix and starting programs in it.
#include "wine/wine_prefix.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wine_e2e {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to the callers; the null test matters because a
// std::string may not be built from a null pointer.
std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// Hard links for what wine only reads, copies of its registry files (at the
// top of the prefix), the prefix's own links (its drive letters) as links.
void copy_prefix(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path rel = it->path().lexically_relative(from);
        const fs::path dest = to / rel;
        // Asked before is_directory, which follows links and would answer yes for a link to a
        // folder.
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), dest);
            // The target of a link may lie outside the prefix, so the walk never goes into it.
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            fs::create_directories(dest);
        } else if (it->path().extension() == ".reg" || rel.has_parent_path() == false) {
            // A file system.reg at the top is copied, while drive_c/windows/a.dll falls through to
            // the link below.
            fs::copy_file(it->path(), dest);
        } else {
            // Both names share one file, so a write in place here would also change the template.
            // Template and test folder must be on one file system, or this throws.
            fs::create_hard_link(it->path(), dest);
        }
    }
}

} // namespace

WinePrefix::WinePrefix(const fs::path& folder) : path_(folder / "wine-prefix") {
    copy_prefix(env_or_empty("VARNELI_WINE_TEMPLATE"), path_);
}

WinePrefix::~WinePrefix() {
    // Ends this prefix's wine server and waits for it, so that the folder
    // can go.
    const std::string server = fs::path(env_or_empty("VARNELI_WINE")).parent_path() / "wineserver";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("WINEPREFIX", path_.c_str(), 1);
        const char* argv[] = {server.c_str(), "-k", nullptr};
        ::execv(server.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    // After a failed fork pid is -1, which waitpid would take as a wait for any child of the test
    // process.
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::pair<std::string, e2e::Launch> WinePrefix::launch(const fs::path& exe,
                                                       e2e::Launch base) const {
    // Wine takes the program first and its arguments after it: {"/x"} becomes {exe, "/x"}.
    base.args.insert(base.args.begin(), exe.string());
    base.env.emplace_back("WINEPREFIX", path_.string());
    base.env.emplace_back("WINEDEBUG", "-all");
    // The empty load order after the equals sign disables both libraries, so wine does not offer
    // to install Mono or Gecko.
    base.env.emplace_back("WINEDLLOVERRIDES", "mscoree,mshtml=");
    return {env_or_empty("VARNELI_WINE"), base};
}

void WinePrefix::add_network_drive(char letter, const fs::path& folder) const {
    const std::string drive = std::string(1, letter) + ":";
    // Throws when the prefix already has a link for this letter.
    fs::create_directory_symlink(folder, path_ / "dosdevices" / drive);
    const std::string wine = env_or_empty("VARNELI_WINE");
    const std::string server = fs::path(wine).parent_path() / "wineserver";
    // The order counts: reg starts a server that holds the new value, and -w then waits until that
    // server has ended, so the next launch starts a fresh one that reads the drive's type.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{wine, "reg", "add", "HKLM\\Software\\Wine\\Drives", "/v", drive,
                                   "/d", "network", "/f"},
          std::vector<std::string>{server, "-w"}}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("WINEPREFIX", path_.c_str(), 1);
            ::setenv("WINEDEBUG", "-all", 1);
            // reg says that it succeeded: nothing the test's output needs.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
            // The pointers lead into argv's strings, which stay alive until execv replaces the
            // process.
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(argv[0].c_str(), args.data());
            ::_exit(127);
        }
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
    }
}

std::string missing_setup() {
    std::string missing;
    for (const char* name :
         {"VARNELI_EXE", "VARNELI_WINE", "VARNELI_WINE_TEMPLATE", "VARNELI_BIN"}) {
        const std::string v = env_or_empty(name);
        // With two names missing the result begins "VARNELI_EXE, VARNELI_BIN"; a path that does
        // not exist counts as missing too.
        if (v.empty() || !fs::exists(v)) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    return missing.empty() ? "" : missing + " must name what scripts/test-windows sets up";
}

fs::path varneli_exe() { return env_or_empty("VARNELI_EXE"); }

// Not among the names missing_setup checks, so this can be empty even when that reports nothing.
fs::path companion_exe() { return env_or_empty("VARNELI_COMPANION"); }

} // namespace wine_e2e
