// The edit field as the language sees it: an object bound by name to a
// variable, placed on the screen, with the colours it was made in. Without
// the focus it shows the variable's value in the unselected colour; with
// the focus it holds an edit buffer and shows its text in the enhanced
// colour. The variable is read when the field takes the focus and written
// only when an edit leaves it with a changed value.
//
// Invariants: the field's place and colours are fixed when it is made; at
// most one edit buffer exists per field, and only while it has the focus;
// the field is used only during the run it was made in (its variables live
// in that run's Vm, it shows on that run's terminal).
#pragma once

#include "get/edit_buffer.hpp"
#include "term/color.hpp"
#include "term/terminal.hpp"
#include "vm/value.hpp"
#include "vm/vm.hpp"

#include <memory>
#include <optional>
#include <string>

namespace rt::get {

// How the field reaches its variable.
enum class Binding { Field, Memvar };

class GetField final : public Object, public std::enable_shared_from_this<GetField> {
  public:
    GetField(Vm& vm, Terminal& term, std::string name, Binding binding, int row, int col, Attr unselected,
             Attr enhanced);

    // Messages: DISPLAY (shows the field; answers the field itself).
    Value send(std::string_view message, const std::vector<Value>& args) override;

    const std::string& name() const { return name_; }
    Binding binding() const { return binding_; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool has_focus() const { return buffer_.has_value(); }
    EditBuffer* buffer() { return buffer_ ? &*buffer_ : nullptr; }

    Value var_get() const;
    void var_put(const Value& v) const;

    // Shows the field: the edit text in the enhanced colour while it has the
    // focus, else the variable's value in the unselected colour.
    void display() const;
    // Takes the focus: reads the variable and starts an edit of its value.
    // False (after the error has been raised and defaulted) when the value
    // has no edit field.
    bool focus(const EditOptions& options);
    // Gives the focus up; stores the edit's value into the variable when
    // `store` and the value changed. True when it stored.
    bool blur(bool store);
    // Puts the screen cursor on the edit's cursor position.
    void place_cursor() const;

  private:
    Vm& vm_;
    Terminal& term_;
    std::string name_;
    Binding binding_;
    int row_, col_;
    Attr unselected_, enhanced_;
    std::optional<EditBuffer> buffer_;
};

} // namespace rt::get
