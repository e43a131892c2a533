// Symbols, memory variables and the call stack of one run.
#include "vm/vm.hpp"

#include "vm/ascii.hpp"
#include "vm/exit.hpp"

#include <algorithm>

namespace rt {

// Keeps the state of one run: routines and public variables in maps, private variables and call
// frames on two stacks. Names are stored and looked up in the spelling symbol_name gives, so "
// getList " finds GETLIST. A FrameGuard pushes a frame and on destruction drops it with its
// privates. For an unknown name, call and read_name raise an error, then look again or return NIL.
std::string symbol_name(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string s(text.substr(b, e - b));
    for (auto& c : s) c = upper_ascii(c);
    return s;
}

Vm::Vm() {
    // The runtime's start-up creates the public list of pending edit fields.
    public_create("GETLIST", Value::make_array());
}

Vm::~Vm() = default;

void Vm::register_routine(std::string_view name, Routine r) {
    routines_[symbol_name(name)] = std::move(r);
}

const Routine* Vm::find_routine(std::string_view name) const {
    auto it = routines_.find(symbol_name(name));
    return it == routines_.end() ? nullptr : &it->second;
}

void Vm::enter(CallSite at) {
    if (at.line != 0 && !frames_.empty() && frames_.back().program) frames_.back().line = at.line;
}

Value Vm::call(std::string_view name, const Args& args, CallSite at) {
    enter(at);
    std::string sym = symbol_name(name);
    for (;;) {
        const Routine* r = find_routine(sym);
        if (r) {
            FrameGuard frame(*this, sym, args.size(), true);
            return (*r)(args);
        }
        if (raise(Error::base(errcode::base::UndefinedFunction, sym).allow_retry()) ==
            Recovery::Default)
            return Value();
    }
}

std::size_t Vm::pcount() const { return frames_.empty() ? 0 : frames_.back().argc; }

std::string Vm::where(const Frame& f) { return f.name + "(" + std::to_string(f.line) + ")"; }

std::vector<std::string> Vm::trace() const {
    std::vector<std::string> lines;
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        lines.push_back("Called from " + where(*it) + "  ");
    return lines;
}

void Vm::private_create(std::string_view name, Value v) {
    std::string sym = symbol_name(name);
    // Without a frame the owner is 0, the first frame's index, so popping that frame releases
    // these privates too.
    std::size_t owner = frames_.empty() ? 0 : frames_.size() - 1;
    // Owners never decrease towards the top, so the scan stops at the first other owner; an outer
    // frame's namesake is hidden, not overwritten.
    for (auto it = privates_.rbegin(); it != privates_.rend() && it->owner == owner; ++it) {
        if (it->name == sym) {
            it->value = std::move(v);
            return;
        }
    }
    privates_.push_back(Private{sym, std::move(v), owner});
}

void Vm::public_create(std::string_view name, Value v) {
    publics_[symbol_name(name)] = std::move(v);
}

// The pointer leads into the containers: creating a private may move the others, and popping a
// frame destroys its own.
Value* Vm::memvar(std::string_view name) {
    std::string sym = symbol_name(name);
    for (auto it = privates_.rbegin(); it != privates_.rend(); ++it)
        if (it->name == sym) return &it->value;
    auto p = publics_.find(sym);
    return p == publics_.end() ? nullptr : &p->second;
}

void Vm::assign(std::string_view name, Value v) {
    if (Value* m = memvar(name)) {
        *m = std::move(v);
        return;
    }
    private_create(name, std::move(v));
}

// A field hides a memory variable of the same name, though assign() writes the variable.
Value Vm::read_name(std::string_view name, CallSite at) {
    enter(at);
    std::string sym = symbol_name(name);
    for (;;) {
        if (fields_)
            if (auto f = fields_->read_field(sym)) return *f;
        if (Value* m = memvar(sym)) return *m;
        if (raise(Error::base(errcode::base::NoVariable, sym).allow_retry()) == Recovery::Default)
            return Value();
    }
}

void Vm::pop_frame() {
    // Needs a frame, or the subtraction wraps. With 3 frames the owner is 2: privates of 0 and 1
    // stay.
    std::size_t owner = frames_.size() - 1;
    while (!privates_.empty() && privates_.back().owner >= owner) privates_.pop_back();
    frames_.pop_back();
}

Vm::FrameGuard::FrameGuard(Vm& vm, std::string_view name, std::size_t argc, bool program)
    : vm_(vm) {
    vm_.frames_.push_back(Frame{symbol_name(name), 0, argc, program});
    // Counts its own frame: for the third it is 3, and the destructor pops until 2 are left.
    depth_ = vm_.frames_.size();
}

Vm::FrameGuard::~FrameGuard() {
    while (vm_.frames_.size() >= depth_) vm_.pop_frame();
}

// Pushes no frame, so the count is its caller's.
Value PCOUNT() { return Value::of(static_cast<std::int64_t>(Vm::current().pcount())); }

} // namespace rt
