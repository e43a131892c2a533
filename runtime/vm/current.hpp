// The object of one kind that the xBase functions act on: the newest one
// alive. A Vm, a Terminal and a Workspace each register themselves for the
// whole of their life with a Current member; the upper-case functions the
// program calls find them through it (DBEDIT, GET and READMODAL as one run
// context), while the runtime's own parts are handed what they work on. The
// few look-ups below them say why where they are made (raising an error,
// the default display form of a date).
//
// Invariants: objects of one kind end in the reverse order of their making
// (a test's nested runtime, then the run's), so the newest alive is the one
// registered last; while none is alive, asking for one is a FatalError,
// never a null reference.
#pragma once

#include "vm/exit.hpp"

namespace rt {

template <class T> class Current {
  public:
    explicit Current(T& object) : previous_(newest_) { newest_ = &object; }
    ~Current() { newest_ = previous_; }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    // The newest T alive; `none` is the fault's text when there is none.
    static T& get(const char* none) {
        if (!newest_) throw FatalError(none);
        return *newest_;
    }
    // The one that was newest before this one, or nullptr.
    T* previous() const { return previous_; }

  private:
    static inline T* newest_ = nullptr;
    T* previous_;
};

} // namespace rt
