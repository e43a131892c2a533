// A wine prefix of one test's own, under the test's temporary folder, so
// that no two tests share wine's state (its registry, its server, the
// processes it knows of). It is made from the template prefix that
// scripts/test-windows initialises once per run (VARNELI_WINE_TEMPLATE):
// a fresh prefix takes wine some twenty seconds to set up, a copy a moment.
// The template's files that wine never writes (the system's libraries) are
// hard links; the registry files, which it rewrites, are copies.
//
// Invariant: when the object goes, wine's server for the prefix has ended,
// so that nothing of the test's wine outlives it.
#pragma once

#include "e2e/pty_terminal.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace wine_e2e {

class WinePrefix {
  public:
    // Makes the prefix in `folder` (which must exist).
    explicit WinePrefix(const std::filesystem::path& folder);
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // How to start `exe` (a Windows program) under wine in this prefix, with
    // wine's debug output off, in the pseudo-terminal of the harness: the
    // program to execute and the launch with the arguments and environment.
    std::pair<std::string, e2e::Launch> launch(const std::filesystem::path& exe,
                                               e2e::Launch base) const;

    // Drive `letter` (lower case) leads to `folder` and is of the type
    // network, as a share mapped to a drive letter is; wine reads the type
    // at its start, so this comes before anything is launched.
    void add_network_drive(char letter, const std::filesystem::path& folder) const;

  private:
    std::filesystem::path path_;
};

// Empty when everything the wine tests need is named by the environment
// (VARNELI_EXE, VARNELI_WINE, VARNELI_WINE_TEMPLATE, VARNELI_BIN); else what
// is missing.
std::string missing_setup();
std::filesystem::path varneli_exe();
// The tests' console companion (VARNELI_COMPANION), empty when not named.
std::filesystem::path companion_exe();

} // namespace wine_e2e
