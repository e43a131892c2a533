// The description's reading through libtinfo. setupterm() builds the
// library's own terminal; its strings are copied out and it is freed at
// once, so that no library state lives on between the calls.
#include "term/tty/terminal_description.hpp"

#include "term/keys.hpp"

#include <term.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace rt::tty {

namespace {

// "$<5>", "$<100/>", "$<2*>": a delay for a real terminal of long ago.
std::string without_padding(const char* s) {
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p + 2, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

std::string str(const char* name) {
    const char* s = ::tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return without_padding(s);
}

bool flag(const char* name) { return ::tigetflag(name) > 0; }

int number(const char* name) {
    const int n = ::tigetnum(name);
    return n < 0 ? 0 : n;
}

// Why the library found no description when the database has one: it could
// not open or read it. The library's own answer is "not found" either way;
// the error of its last call, or a look at the resources it needed, tells.
std::string cause_of_failure(int saved_errno) {
    switch (saved_errno) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EACCES:
    case EIO: return std::strerror(saved_errno);
    default: break;
    }
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0) return std::strerror(errno);
    ::close(probe);
    return {};
}

// The names of the strings, in the order of Cap.
constexpr const char* kCapNames[] = {
    "cup",  "home", "cr",    "cud1",  "cuu1",  "cuf1",  "cub1",  "cud",   "cuu",   "cuf",
    "cub",  "hpa",  "vpa",   "clear", "smcup", "rmcup", "csr",   "ind",   "ri",    "indn",
    "rin",  "il1",  "dl1",   "il",    "dl",    "sgr0",  "bold",  "rev",   "setaf", "setab",
    "setf", "setb", "enacs", "smacs", "rmacs", "acsc",  "civis", "cnorm", "cvvis", "rmam",
    "smam", "ich1", "ich",   "smir",  "rmir",  "bel",   "flash",
};
static_assert(std::size(kCapNames) == kCapCount);

// The key capabilities and the runtime's codes for their keys. The Ctrl
// forms are extended names that many descriptions carry (xterm's among them).
// Backspace comes first: where a description gives its string to another
// key too (wy50's Left is ^H as well), the first keeps it, and an edit
// needs Backspace more than the grid needs Left.
struct KeyCapability {
    const char* name;
    int key;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kbs", key::Backspace},  {"kcuu1", key::Up},        {"kcud1", key::Down},
    {"kcub1", key::Left},     {"kcuf1", key::Right},     {"khome", key::Home},
    {"kend", key::End},       {"kich1", key::Ins},       {"kdch1", key::Del},
    {"kpp", key::PgUp},       {"knp", key::PgDn},        {"kcbt", key::ShiftTab},
    {"kent", key::Enter},     {"kf1", key::F1},          {"kf2", key::F2},
    {"kf3", key::F3},         {"kf4", key::F4},          {"kf5", key::F5},
    {"kf6", key::F6},         {"kf7", key::F7},          {"kf8", key::F8},
    {"kf9", key::F9},         {"kf10", key::F10},        {"kf11", key::F11},
    {"kf12", key::F12},       {"kUP5", key::CtrlUp},     {"kDN5", key::CtrlDown},
    {"kLFT5", key::CtrlLeft}, {"kRIT5", key::CtrlRight}, {"kHOM5", key::CtrlHome},
    {"kEND5", key::CtrlEnd},  {"kPRV5", key::CtrlPgUp},  {"kNXT5", key::CtrlPgDn},
    {"kIC5", key::CtrlIns},   {"kDC5", key::CtrlDel},
};

} // namespace

std::string TerminalDescription::with(const std::string& cap, int p1) {
    if (cap.empty()) return {};
    const char* s = ::tiparm(cap.c_str(), p1);
    return s == nullptr ? std::string{} : without_padding(s);
}

std::string TerminalDescription::with(const std::string& cap, int p1, int p2) {
    if (cap.empty()) return {};
    const char* s = ::tiparm(cap.c_str(), p1, p2);
    return s == nullptr ? std::string{} : without_padding(s);
}

TerminalDescription load_description(const char* term, int fd) {
    int status = 0;
    errno = 0;
    const int rc = ::setupterm(term, fd, &status);
    const int saved_errno = errno;
    if (rc != 0 || cur_term == nullptr) {
        const std::string cause = cause_of_failure(saved_errno);
        if (!cause.empty())
            throw std::runtime_error(std::string("the description of terminal type \"") + term +
                                     "\" cannot be read: " + cause);
        if (status == -1) throw std::runtime_error("the terminal database cannot be found");
        throw std::runtime_error(std::string("unknown terminal type \"") + term + "\"");
    }
    TerminalDescription d;
    for (std::size_t i = 0; i < kCapCount; ++i) d.strings[i] = str(kCapNames[i]);
    d.colors = number("colors");
    d.move_in_standout = flag("msgr");
    d.erases_in_colors = flag("bce");
    d.auto_margins = flag("am");
    d.wrap_waits = flag("xenl");
    d.kbs = str("kbs");
    d.paste_on = str("BE");
    d.paste_off = str("BD");
    if (d.paste_on.empty() && d.paste_off.empty() && flag("XT")) {
        d.paste_on = "\x1b[?2004h";
        d.paste_off = "\x1b[?2004l";
    }
    if (d.paste_on.empty() || d.paste_off.empty()) d.paste_on.clear(), d.paste_off.clear();
    for (const KeyCapability& k : kKeyCapabilities)
        if (std::string bytes = str(k.name); !bytes.empty())
            d.keys.push_back(KeyDecoder::DescribedKey{std::move(bytes), k.key});
    TERMINAL* loaded = cur_term;
    ::set_curterm(nullptr);
    ::del_curterm(loaded);
    return d;
}

} // namespace rt::tty
