// The edit of one field as a pure state machine: started on a value, fed
// one key at a time, it answers whether the edit goes on, was accepted (and
// where the read should go next) or was cancelled, and at every step holds
// the text the field shows and the cursor position. It draws nothing and
// reads no key itself, so that masks and keys can be checked in tables.
//
// Invariants: the text keeps the form's length and its literals; the cursor
// stands on an editable position (or at 0 when the field has none); an edit
// of a date never ends accepted on a date that does not exist; after a
// cancel the text is the one the edit started with.
#pragma once

#include "get/edit_form.hpp"
#include "vm/value.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt::get {

struct EditOptions {
    bool insert = false;     // insert mode (else overwrite) at the start
    bool confirm = false;    // typing into the last position does not end the edit
    bool escape = true;      // ESC cancels the edit
    int epoch = 1900;        // the century two-digit years are read in
    int double_decimals = 2; // the decimals setting: the fewest a double is edited with
};

enum class Step { More, Accepted, Cancelled };

// Where an accepted edit sends the read.
enum class Exit {
    None,
    Enter, // ENTER, or typing into the last position: the next field; the read ends after the last
    Write, // PgUp, PgDn, Ctrl+W (Ctrl+End): the read ends
    Up,    // Up, Shift+Tab: the previous field
    Down,  // Down, Tab: the next field
    Top,   // Ctrl+Home: the first field
};

class EditBuffer {
  public:
    // Nothing when the value has no edit field (NIL, an array, an object).
    static std::optional<EditBuffer> start(const Value& v, std::string_view date_format,
                                           const EditOptions& options);

    Step feed(int key);

    const std::string& text() const { return text_; }
    std::size_t cursor() const { return pos_; }
    const EditForm& form() const { return form_; }
    bool insert() const { return insert_; }
    Exit exit() const { return exit_; }
    // The operator changed the text since the edit started (or since
    // Ctrl+U put it back): a character typed or deleted counts even where
    // the text comes out as it was, since the value it stands for is then
    // the operator's and no longer the one read.
    bool changed() const { return edited_; }
    // The last key asked to leave the field on a date that does not exist.
    bool refused_date() const { return refused_date_; }
    // The last key was a character the field could not take: one the field's
    // type or mask does not admit, one typed where nothing can be typed or
    // into a full run in insert mode, one the text's code page has no byte
    // for, or one that could not be typed at all (key::Untypeable). Nothing
    // changed for it.
    bool refused_char() const { return refused_char_; }
    // The value the text stands for: the starting value itself while nothing
    // changed (and after a cancel); nothing for a date that does not exist.
    std::optional<Value> value() const;

  private:
    EditBuffer(const Value& v, EditForm f, const EditOptions& o);

    Step leave(Exit e);
    Step type(int key);
    Step refuse() {
        refused_char_ = true;
        return Step::More;
    }
    Step place(char c);
    void decimal_point();
    void clear_all();

    // Positions.
    std::size_t first() const;
    std::size_t last() const;
    std::optional<std::size_t> next_editable(std::size_t p) const;
    std::optional<std::size_t> previous_editable(std::size_t p) const;
    std::size_t run_start(std::size_t p) const;
    std::size_t run_end(std::size_t p) const; // one past the run's last position
    bool gap(std::size_t p) const;            // a blank or a literal: between words
    std::size_t word_left(std::size_t p) const;
    std::size_t word_right(std::size_t p) const;
    std::size_t end_of_text() const;

    // Deletes `count` characters at p inside p's run; the run closes up
    // and is filled with blanks at its end.
    void delete_at(std::size_t p, std::size_t count = 1);

    Value original_;
    EditForm form_;
    EditOptions options_;
    std::string original_text_;
    std::string text_;
    std::size_t pos_ = 0;
    bool insert_ = false;
    bool clear_ = false; // a number: the first key typed at the first position clears the field
    bool refused_date_ = false;
    bool edited_ = false;
    bool refused_char_ = false;
    Exit exit_ = Exit::None;
};

} // namespace rt::get
