// The item table the end-to-end tests start the program on, written by the
// tools' table writer into a fresh working directory of each test.
#pragma once

#include <filesystem>

namespace e2e {

// A directory of its own under the system's temporary directory, removed
// with everything in it when the object goes.
class WorkDir {
  public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes ITENS.dbf with the five fields the program shows and `records`
// visible items (codes 1..records); the last one's description is
// "L\x83mpada fluorescente 20W" (the a with circumflex in code page 437).
void write_items_table(const std::filesystem::path& dir, int records = 20);

} // namespace e2e
