/*
 * Draws random names until one yields a new directory, which the destructor removes.
 */
#include "support/temp_dir.hpp"

#include <random>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("varneli-test-" + std::to_string(rd()));
        // False means the directory already exists; real errors throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace testing_support
