// Keeps the cursor shape of the current terminal for a scope: the shape in
// force when the guard is made comes back however the scope is left (a
// return, a Quit, a cancel), whatever the code inside set meanwhile.
#pragma once

#include "term/output.hpp"
#include "term/screen.hpp"

namespace rt {

class CursorShapeKept {
  public:
    CursorShapeKept() : shape_(SETCURSOR()) {}
    // Keeps the shape and sets `now` for the scope.
    explicit CursorShapeKept(CursorShape now) : shape_(SETCURSOR(static_cast<int>(now))) {}
    ~CursorShapeKept() { SETCURSOR(shape_); }
    CursorShapeKept(const CursorShapeKept&) = delete;
    CursorShapeKept& operator=(const CursorShapeKept&) = delete;

  private:
    int shape_;
};

} // namespace rt
