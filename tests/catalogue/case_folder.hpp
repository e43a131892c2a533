// The folder a case's program starts in, with ITENS.dbf as the case's
// table says, and what other programs do to it while the case runs. Made
// from the tests' table writer; whatever it holds or changes (a hold on the
// table, a file made read-only) is let go when it goes.
#pragma once

#include "catalogue/cases.hpp"
#include "support/exclusive_hold.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>

namespace catalogue {

class CaseFolder {
  public:
    explicit CaseFolder(Table table);
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path table() const { return dir_.path() / "ITENS.dbf"; }
    // Does what another program does before a step's keys.
    void act(Act a);

  private:
    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ExclusiveHold> hold_;
    bool read_only_ = false;
};

} // namespace catalogue
