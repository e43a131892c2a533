// READMODAL: the modal read over a list of edit fields. It owns the key
// loop of the edit: one field at a time has the focus; each key goes to
// that field's edit buffer, the field is redrawn, and an edit that ends
// decides which field comes next or whether the read is over.
//
// The cursor is shown only while the read waits for a key (in the insert
// shape in insert mode) and hidden between keys; when the read ends the
// cursor gets back the shape it had, however the read ends. Insert mode
// belongs to the settings, so that a switch lasts for the rest of the run.
#include "get/get.hpp"

#include "get/get_field.hpp"
#include "run/run_context.hpp"
#include "term/cursor_shape_kept.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/error.hpp"
#include "vm/settings.hpp"
#include "vm/vm.hpp"

#include <memory>
#include <vector>

namespace rt {

namespace {

using get::Exit;
using get::GetField;
using get::Step;

// The scoreboard: the insert indicator and the date message on the top row.
constexpr int kScoreRow = 0, kScoreCol = 60;
constexpr std::string_view kInsertOn = "Ins", kInsertOff = "   ";
constexpr std::string_view kBadDate = "Invalid date";

void scoreboard(Terminal& term, const Settings& settings, std::string_view text) {
    if (!settings.on(set::Scoreboard)) return;
    term.screen().write(kScoreRow, kScoreCol, text, term.colors().standard());
}

void show_insert(Terminal& term, const Settings& settings, bool insert) {
    scoreboard(term, settings, insert ? kInsertOn : kInsertOff);
}

// The edit fields of the list; anything else in it is refused once.
std::vector<std::shared_ptr<GetField>> fields_of(const Value& getlist) {
    std::vector<std::shared_ptr<GetField>> fields;
    if (!getlist.is_array()) {
        raise(Error::base(errcode::base::GetArgument, "READMODAL").allow_default());
        return fields;
    }
    bool foreign = false;
    for (const Value& v : *getlist.array()) {
        std::shared_ptr<GetField> g;
        if (v.is_object()) g = std::dynamic_pointer_cast<GetField>(v.object());
        if (g)
            fields.push_back(std::move(g));
        else
            foreign = true;
    }
    if (foreign) raise(Error::base(errcode::base::GetArgument, "READMODAL").allow_default());
    return fields;
}

// Edits one field until its edit ends; the step it ended with.
Step edit(Terminal& term, Settings& settings, GetField& g) {
    get::EditBuffer& buffer = *g.buffer();
    show_insert(term, settings, buffer.insert());
    bool message = false;
    for (;;) {
        g.display();
        g.place_cursor();
        term.set_cursor_shape(
            static_cast<int>(buffer.insert() ? CursorShape::Insert : CursorShape::Normal));
        const std::optional<int> k = term.take_key(std::nullopt, Terminal::Untypeable::Report);
        term.set_cursor_shape(static_cast<int>(CursorShape::None));
        if (!k) continue;
        if (message) {
            scoreboard(term, settings, std::string(kBadDate.size(), ' '));
            show_insert(term, settings, buffer.insert());
            message = false;
        }
        const Step step = buffer.feed(*k);
        // Whatever the bell setting says: that one is for the end of the
        // field, this one for a character that is not taken.
        if (buffer.refused_char()) term.bell();
        if (buffer.insert() != settings.on(set::Insert)) {
            settings.set(set::Insert, Value(buffer.insert()));
            show_insert(term, settings, buffer.insert());
        }
        if (buffer.refused_date()) {
            scoreboard(term, settings, kBadDate);
            message = true;
        }
        if (step != Step::More) return step;
    }
}

// Moves from field to field until the read ends; true when a changed value
// was stored.
bool read_fields(Terminal& term, Settings& settings,
                 const std::vector<std::shared_ptr<GetField>>& fields) {
    CursorShapeKept kept;
    bool updated = false;
    const std::size_t count = fields.size();
    std::size_t pos = 0;
    for (;;) {
        GetField& g = *fields[pos];
        const get::EditOptions options{settings.on(set::Insert), settings.on(set::Confirm),
                                       settings.on(set::Escape), settings.number(set::Epoch),
                                       settings.number(set::Decimals)};
        if (!g.focus(options)) return updated;
        const Step step = edit(term, settings, g);
        const Exit exit = g.buffer()->exit();
        if (g.blur(step == Step::Accepted)) updated = true;
        g.display();
        if (step == Step::Cancelled) return updated;

        // Past either end the read stays on the field, unless the exit
        // setting lets Up and Down leave the read there.
        const bool leave_at_ends = settings.on(set::Exit);
        switch (exit) {
        case Exit::Enter:
            if (pos + 1 == count) return updated;
            ++pos;
            break;
        case Exit::Write:
        case Exit::None: return updated;
        case Exit::Up:
            if (pos > 0)
                --pos;
            else if (leave_at_ends)
                return updated;
            break;
        case Exit::Down:
            if (pos + 1 < count)
                ++pos;
            else if (leave_at_ends)
                return updated;
            break;
        case Exit::Top: pos = 0; break;
        }
    }
}

} // namespace

bool READMODAL(const Value& getlist, CallSite at) {
    const RunContext run = RunContext::current();
    run.vm.enter(at);
    Vm::FrameGuard frame(run.vm, "READMODAL", 1);
    const auto fields = fields_of(getlist);
    if (fields.empty()) return false;
    const bool updated = read_fields(run.term, run.vm.settings(), fields);
    for (const auto& g : fields) g->give_back_if_cut();
    return updated;
}

} // namespace rt
