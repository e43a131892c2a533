// The fault-injecting file layer put in as the table driver's file seam for
// the life of one object: every table opened meanwhile uses it, and the
// layer that was there before is back when the object goes, also when the
// test fails half-way, so that no test leaves the disk broken for the next.
#pragma once

#include "dbf/fault_file_io.hpp"
#include "dbf/workspace.hpp"

#include <memory>

namespace testing_support {

class FaultySeam {
  public:
    FaultySeam() : io_(std::make_shared<rt::FaultyFileIo>()), previous_(rt::Workspace::set_file_io(io_)) {}
    ~FaultySeam() { rt::Workspace::set_file_io(previous_); }
    FaultySeam(const FaultySeam&) = delete;
    FaultySeam& operator=(const FaultySeam&) = delete;

    rt::FaultyFileIo& io() const { return *io_; }
    rt::FaultyFileIo* operator->() const { return io_.get(); }

  private:
    std::shared_ptr<rt::FaultyFileIo> io_;
    std::shared_ptr<rt::FileIo> previous_;
};

} // namespace testing_support
