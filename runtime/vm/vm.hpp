// The virtual machine's state of one run: the symbol table (routines by
// name), public and private memory variables, the call stack, the settings
// and the installed error handler.
//
// Invariants:
// - a routine is found by a name given as text, trimmed and upper-cased;
// - every private variable belongs to one frame of the call stack and is
//   released when that frame returns; a name read finds the newest private of
//   that name, then the public one;
// - a name read as an expression is looked up as a field of the current work
//   area first (through the field resolver that the table layer installs);
// - the frame of a runtime routine shows position 0, a program routine's
//   frame the line at which it last entered the runtime (vm/call_site.hpp).
#pragma once

#include "vm/call_site.hpp"
#include "vm/current.hpp"
#include "vm/error.hpp"
#include "vm/settings.hpp"
#include "vm/value.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

using Args = std::vector<Value>;
using Routine = std::function<Value(const Args&)>;

// Reads fields of the current work area by name, for the name lookup.
class FieldResolver {
  public:
    virtual ~FieldResolver() = default;
    // The field's value on the current record, or nothing when the current
    // work area has no field of that (upper-case) name or no table is open.
    virtual std::optional<Value> read_field(const std::string& name) = 0;
};

struct Frame {
    std::string name;
    int line = 0;
    std::size_t argc = 0;
    bool program = false; // a routine of the program, called by name
};

class Vm {
  public:
    Vm();
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    // The Vm that the runtime functions act on.
    static Vm& current() { return Current<Vm>::get("no runtime is running"); }

    // --- symbols
    void register_routine(std::string_view name, Routine r);
    // The smallest screen the program can do its work on, declared when it
    // registers its routines: the runtime does not start the program on a
    // smaller device.
    struct ScreenNeed {
        int rows = 1;
        int cols = 1;
    };
    void require_screen(ScreenNeed need) { screen_need_ = need; }
    ScreenNeed screen_need() const { return screen_need_; }
    // Trims and upper-cases the name; nullptr when unknown.
    const Routine* find_routine(std::string_view name) const;
    // Calls a routine by name in a new frame. Unknown name: a BASE error.
    Value call(std::string_view name, const Args& args, CallSite at = CallSite::here());

    // --- call stack
    const std::vector<Frame>& frames() const { return frames_; }
    // The running routine, when it is the program's, stands at `at` from
    // now on; a runtime routine's frame keeps showing 0.
    void enter(CallSite at);
    std::size_t pcount() const; // arguments passed to the routine now running
    // "Called from NAME(n)  " lines, innermost first, one per frame.
    std::vector<std::string> trace() const;
    // A frame as the trace names it: "NAME(n)".
    static std::string where(const Frame& f);

    // --- memory variables
    // Creates (or reassigns) a private variable owned by the running routine.
    void private_create(std::string_view name, Value v);
    void public_create(std::string_view name, Value v);
    // Assignment: an existing private or public of that name, else a new
    // private of the running routine.
    void assign(std::string_view name, Value v);
    // The memory variable, or nullptr.
    Value* memvar(std::string_view name);
    // A name used as an expression: a field of the current work area, then a
    // memory variable; neither: BASE/1003 "Variable does not exist" (Retry
    // looks again).
    Value read_name(std::string_view name, CallSite at = CallSite::here());

    void set_field_resolver(FieldResolver* r) { fields_ = r; }

    // --- settings and errors
    Settings& settings() { return settings_; }
    ErrorHandler& error_handler() { return handler_; }

    // Pushes a frame for the runtime routine of that name; pops it (and
    // releases the frame's privates) when destroyed. Used by the runtime's
    // routines written in C++ that show in the call trace, and by call()
    // for the program's routines.
    class FrameGuard {
      public:
        FrameGuard(Vm& vm, std::string_view name, std::size_t argc = 0, bool program = false);
        ~FrameGuard();
        FrameGuard(const FrameGuard&) = delete;
        FrameGuard& operator=(const FrameGuard&) = delete;

      private:
        Vm& vm_;
        std::size_t depth_;
    };

  private:
    struct Private {
        std::string name;
        Value value;
        std::size_t owner; // index of the owning frame
    };
    void pop_frame();

    Current<Vm> registered_{*this}; // first made, last gone
    std::map<std::string, Routine, std::less<>> routines_;
    std::vector<Frame> frames_;
    std::vector<Private> privates_;
    std::map<std::string, Value, std::less<>> publics_;
    Settings settings_;
    ErrorHandler handler_;
    FieldResolver* fields_ = nullptr;
    ScreenNeed screen_need_;
};

// Upper-cases ASCII letters (upper_ascii) and trims blanks and tabs on both sides.
std::string symbol_name(std::string_view text);

// PCOUNT()
Value PCOUNT();

} // namespace rt
