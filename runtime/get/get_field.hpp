// The edit field as the language sees it: an object bound by name to a
// variable, placed on the screen, with the colours it was made in. Without
// the focus it shows the variable's value in the unselected colour; with
// the focus it holds an edit buffer and shows its text in the enhanced
// colour. The variable is read when the field takes the focus and written
// only when an edit leaves it with a changed value.
//
// The field shows no further than the screen's right edge. A text wider
// than the space from the field to the edge is seen through a window of
// that space: while the field has the focus the window scrolls, by no more
// than it must, so that the cursor stays in it; without the focus it shows
// the text's start. Such a field, cut at the edge, gives back the cells it
// covered when the read leaves it: a caller's redraw after the read (the
// grid's, which ends short of the edge) would leave a cut piece of it.
//
// Invariants: the field's place and colours are fixed when it is made; at
// most one edit buffer exists per field, and only while it has the focus;
// the field is used only during the run it was made in (its variables live
// in that run's Vm, it shows on that run's terminal); the cursor's position
// in the text lies inside the window whenever the field has been displayed
// with the focus.
#pragma once

#include "get/edit_buffer.hpp"
#include "run/run_context.hpp"
#include "term/color.hpp"
#include "term/screen.hpp"
#include "term/terminal.hpp"
#include "vm/value.hpp"
#include "vm/vm.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::get {

// How the field reaches its variable.
enum class Binding { Field, Memvar };

class GetField final : public Object, public std::enable_shared_from_this<GetField> {
  public:
    // Reaches its variable through the run's VM and work areas and shows on
    // its terminal.
    GetField(const RunContext& run, std::string name, Binding binding, int row, int col,
             Attr unselected, Attr enhanced);

    // Messages: DISPLAY (shows the field; answers the field itself).
    Value send(std::string_view message, const std::vector<Value>& args) override;

    const std::string& name() const { return name_; }
    Binding binding() const { return binding_; }
    int row() const { return row_; }
    int col() const { return col_; }
    EditBuffer* buffer() { return buffer_ ? &*buffer_ : nullptr; }

    Value var_get() const;
    void var_put(const Value& v) const;

    // Shows the field: the edit text in the enhanced colour while it has the
    // focus, else the variable's value in the unselected colour; every cell
    // of the window is written, so a scroll leaves nothing behind.
    void display();
    // Takes the focus: reads the variable and starts an edit of its value.
    // False (after the error has been raised and defaulted) when the value
    // has no edit field.
    bool focus(const EditOptions& options);
    // Gives the focus up; stores the edit's value into the variable when
    // `store` and the value changed. True when it stored.
    bool blur(bool store);
    // Puts the screen cursor on the edit's cursor position.
    void place_cursor() const;
    // When the field's text was cut at the screen's edge, puts back the
    // cells it covered as they were before it first showed.
    void give_back_if_cut();

  private:
    Vm& vm_;
    Terminal& term_;
    Workspace& db_;
    std::string name_;
    Binding binding_;
    int row_, col_;
    Attr unselected_, enhanced_;
    std::optional<EditBuffer> buffer_;
    std::size_t shown_from_ = 0; // the text's first position in the window
    // The cells under the window before the field first showed, and whether
    // a text shown was wider than the space to the edge.
    std::vector<Cell> under_;
    bool under_kept_ = false;
    bool cut_ = false;

    // Columns from the field to the screen's edge.
    std::size_t room() const;
    // Shows the window's part of `text` (one byte a column, in `cp`), from
    // its position `from`.
    void show(std::string_view text, std::size_t from, Attr attr, CodePage cp);
};

} // namespace rt::get
