// The description's reading through libtinfo. setupterm() builds the
// library's own terminal; its strings are copied out and it is freed at
// once, so that no library state lives on between the calls.
#include "term/curses/terminal_description.hpp"

#include <term.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace rt::curses {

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
    d.cup = str("cup");
    d.home = str("home");
    d.cr = str("cr");
    d.cud1 = str("cud1");
    d.cuu1 = str("cuu1");
    d.cuf1 = str("cuf1");
    d.cub1 = str("cub1");
    d.cud = str("cud");
    d.cuu = str("cuu");
    d.cuf = str("cuf");
    d.cub = str("cub");
    d.hpa = str("hpa");
    d.vpa = str("vpa");
    d.clear = str("clear");
    d.smcup = str("smcup");
    d.rmcup = str("rmcup");
    d.sgr0 = str("sgr0");
    d.bold = str("bold");
    d.rev = str("rev");
    d.setaf = str("setaf");
    d.setab = str("setab");
    d.setf = str("setf");
    d.setb = str("setb");
    d.colors = number("colors");
    d.move_in_standout = flag("msgr");
    d.erases_in_colors = flag("bce");
    d.enacs = str("enacs");
    d.smacs = str("smacs");
    d.rmacs = str("rmacs");
    d.acsc = str("acsc");
    d.civis = str("civis");
    d.cnorm = str("cnorm");
    d.cvvis = str("cvvis");
    d.auto_margins = flag("am");
    d.wrap_waits = flag("xenl");
    d.rmam = str("rmam");
    d.smam = str("smam");
    d.ich1 = str("ich1");
    d.ich = str("ich");
    d.smir = str("smir");
    d.rmir = str("rmir");
    d.bel = str("bel");
    d.flash = str("flash");
    d.kbs = str("kbs");
    TERMINAL* loaded = cur_term;
    ::set_curterm(nullptr);
    ::del_curterm(loaded);
    return d;
}

} // namespace rt::curses
