// DBEDIT: the key loop of the grid browse and its contract with the user
// function.
//
// The loop: bring the grid up to date one step at a time while no key is
// waiting; once it is stable with no key waiting, make the idle call that is
// due (at start, after each movement key, after a full redraw), then wait
// for a key. A movement key is acted on by the browse itself; any other key
// goes to the user function in mode 4, once the grid is stable. At every
// call the current cell is shown unhighlighted with the cursor on its value,
// and the user function is looked up by name again, so that the program can
// replace it while the browse runs.
#include "browse/dbedit.hpp"

#include "browse/browse.hpp"
#include "run/run_context.hpp"
#include "term/cursor_shape_kept.hpp"
#include "term/keys.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/vm.hpp"

#include <algorithm>
#include <optional>

namespace rt {

namespace {

using browse::Browse;
using browse::BrowseColumn;

// Modes passed to the user function.
enum Mode { Idle = 0, HitTop = 1, HitBottom = 2, Empty = 3, Exception = 4 };

// The default separators: a double line under the headings, a single line
// between columns, no footing line.
constexpr const char* kHeadingSep = "\xCD\xD1\xCD";
constexpr const char* kColumnSep = " \xB3 ";

// Arguments the browse cannot work with. The error allows neither retry
// nor default; if a handler lets it go all the same, DBEDIT returns at once.
Value argument_error() {
    raise(Error::base(errcode::base::DbeditArgument, "DBEDIT"));
    return Value();
}

// Element i of an array argument, the argument itself when it is not an
// array (one value for every column), or NIL.
Value element(const Value& arg, std::size_t i) {
    if (arg.is_array()) {
        const Array& a = *arg.array();
        return i < a.size() ? a[i] : Value();
    }
    return arg;
}

std::string text_or(const Value& v, std::string fallback) {
    return v.is_string() ? v.string() : fallback;
}

// The names the columns show: the given texts, or every field of `table`
// when none are given. Nothing when the argument is not a list of texts.
std::optional<std::vector<std::string>> column_names(const Value& columns,
                                                     const dbf::Table& table) {
    std::vector<std::string> names;
    if (columns.is_nil()) {
        for (const auto& f : table.header().fields) names.push_back(symbol_name(f.name));
    } else if (columns.is_array()) {
        for (const Value& v : *columns.array()) {
            if (!v.is_string()) return std::nullopt;
            names.push_back(v.string());
        }
    } else {
        return std::nullopt;
    }
    if (names.empty()) return std::nullopt;
    return names;
}

bool movement(Browse& b, int key) {
    switch (key) {
    case key::Down: b.down(); return true;
    case key::Up: b.up(); return true;
    case key::PgDn: b.page_down(); return true;
    case key::PgUp: b.page_up(); return true;
    case key::CtrlPgUp: b.go_top(); return true;
    case key::CtrlPgDn: b.go_bottom(); return true;
    case key::Right: b.right(); return true;
    case key::Left: b.left(); return true;
    case key::Home: b.home(); return true;
    case key::End: b.end(); return true;
    case key::CtrlLeft: b.pan_left(); return true;
    case key::CtrlRight: b.pan_right(); return true;
    case key::CtrlHome: b.pan_home(); return true;
    case key::CtrlEnd: b.pan_end(); return true;
    default: return false;
    }
}

// What the user function's answer asks for.
enum class Answer { End, Continue, Redraw };

Answer answer_of(const Value& v) {
    if (v.is_number()) {
        const Number& n = v.number();
        if (n.is_zero()) return Answer::End;
        if (n.as_double() == 2.0) return Answer::Redraw;
    }
    return Answer::Continue;
}

class Session {
  public:
    Session(const RunContext& run, Browse& b, std::string user_function, CursorShape shape)
        : term_(run.term), vm_(run.vm), b_(b), user_(std::move(user_function)), shape_(shape) {}

    void run() {
        bool idle_due = true;
        for (;;) {
            while (term_.next_key() == 0 && !b_.stabilize()) {}
            std::optional<int> key;
            if (term_.next_key() != 0) {
                key = term_.take_key(std::chrono::milliseconds(0));
            } else if (idle_due && !user_.empty()) {
                idle_due = false;
                const Answer a = call(idle_mode());
                if (a == Answer::End) return;
                if (a == Answer::Redraw) idle_due = true;
                continue;
            } else {
                key = term_.take_key(std::nullopt);
            }
            if (!key) continue;
            b_.clear_hits();
            if (movement(b_, *key)) {
                idle_due = true;
                continue;
            }
            idle_due = false;
            if (user_.empty()) {
                if (*key == key::Esc || *key == key::Enter) return;
                continue;
            }
            b_.force_stable();
            const Answer a = call(Exception);
            if (a == Answer::End) return;
            if (a == Answer::Redraw) idle_due = true;
        }
    }

  private:
    int idle_mode() const {
        if (b_.empty()) return Empty;
        if (b_.hit_top()) return HitTop;
        if (b_.hit_bottom()) return HitBottom;
        return Idle;
    }

    Answer call(int mode) {
        b_.dehilite();
        b_.place_cursor();
        const browse::RecNo before = b_.current_record();
        const Value v =
            vm_.call(user_, {Value::of(mode), Value::of(b_.col_pos())}, CallSite::none());
        term_.set_cursor_shape(static_cast<int>(shape_)); // whatever the user function left
        b_.hilite();
        const Answer a = answer_of(v);
        if (a == Answer::Redraw || b_.current_record() != before)
            b_.refresh_all();
        else if (a == Answer::Continue)
            b_.refresh_current();
        return a;
    }

    Terminal& term_;
    Vm& vm_;
    Browse& b_;
    std::string user_;
    CursorShape shape_; // the cursor's while the grid waits
};

} // namespace

Value DBEDIT(int top, int left, int bottom, int right, const Value& columns,
             const Value& user_function, const Value& pictures, const Value& headings,
             const Value& heading_sep, const Value& column_sep, const Value& footing_sep,
             const Value& footings, CallSite at) {
    const RunContext run = RunContext::current();
    Terminal& term = run.term;
    run.vm.enter(at);
    Vm::FrameGuard frame(run.vm, "DBEDIT", footings.is_nil() ? 11 : 12);
    const dbf::Table* table = run.db.table();
    if (!table) return Value();

    const Screen& screen = term.screen();
    browse::Region region{std::max(top, 0), std::max(left, 0), std::min(bottom, screen.rows() - 1),
                          std::min(right, screen.cols() - 1)};
    if (region.bottom < region.top || region.right < region.left) return argument_error();

    const ColorSetting& colors = term.colors();
    const browse::GridColors grid{colors.standard(), colors.enhanced()};

    std::vector<BrowseColumn> cols;
    const auto names_given = column_names(columns, *table);
    if (!names_given) return argument_error();
    const std::vector<std::string>& names = *names_given;
    for (std::size_t i = 0; i < names.size(); ++i) {
        browse::Separators seps{text_or(element(column_sep, i), kColumnSep),
                                text_or(element(heading_sep, i), kHeadingSep),
                                text_or(element(footing_sep, i), "")};
        cols.emplace_back(names[i], text_or(element(headings, i), names[i]), element(pictures, i),
                          text_or(element(footings, i), ""), std::move(seps));
    }

    // The cursor is hidden while the browse runs, unless it is all that can
    // show the current cell; its shape comes back however the browse ends.
    const CursorShape shape =
        term.driver().shows_highlight() ? CursorShape::None : CursorShape::Normal;
    CursorShapeKept cursor(shape);
    Browse b(term.screen(), run.vm, run.db, region, std::move(cols), grid);
    if (!b.configure()) return argument_error();
    const std::string user =
        user_function.is_string() ? symbol_name(user_function.string()) : std::string();
    Session(run, b, user, shape).run();
    return Value();
}

} // namespace rt
