// The keys of the edit field and what each does to the text and the cursor.
//
// Characters go into editable positions only; the cursor steps over the
// literals. Insertion and deletion work inside the run of editable
// positions the cursor stands in (the integer part, the decimals, a part of
// a date), so that a literal never moves. An insertion that would push a
// character out of the end of its run is refused: nothing typed is lost.
#include "get/edit_buffer.hpp"
#include "vm/ascii.hpp"

#include "term/keys.hpp"
#include "text/code_pages.hpp"

#include <cctype>

namespace rt::get {

std::optional<EditBuffer> EditBuffer::start(const Value& v, std::string_view date_format,
                                            const EditOptions& options) {
    auto f = form_of(v, date_format, options.double_decimals);
    if (!f) return std::nullopt;
    return EditBuffer(v, std::move(*f), options);
}

EditBuffer::EditBuffer(const Value& v, EditForm f, const EditOptions& o)
    : original_(v), form_(std::move(f)), options_(o), insert_(o.insert) {
    original_text_ = text_of(v, form_);
    text_ = original_text_;
    pos_ = first();
    clear_ = form_.kind == Kind::Number;
}

std::optional<Value> EditBuffer::value() const {
    if (!changed()) return original_;
    return value_of(text_, form_, options_.epoch);
}

Step EditBuffer::feed(int k) {
    refused_date_ = false;
    refused_char_ = false;
    switch (k) {
    case key::Enter: return leave(Exit::Enter);
    case key::PgUp:
    case key::PgDn:  // also Ctrl+C
    case key::CtrlW: // also Ctrl+End
        return leave(Exit::Write);
    case key::Up:
    case key::ShiftTab: return leave(Exit::Up);
    case key::Down:
    case key::Tab: return leave(Exit::Down);
    case key::CtrlHome: return leave(Exit::Top);
    case key::Esc:
        if (!options_.escape) return Step::More;
        text_ = original_text_;
        edited_ = false;
        pos_ = first();
        return Step::Cancelled;

    case key::Home: pos_ = first(); break;
    case key::End: pos_ = end_of_text(); break;
    case key::Left: pos_ = previous_editable(pos_).value_or(pos_); break;
    case key::Right: pos_ = next_editable(pos_).value_or(pos_); break;
    case key::CtrlLeft: pos_ = word_left(pos_); break;
    case key::CtrlRight: pos_ = word_right(pos_); break;

    case key::Backspace:
        if (auto q = previous_editable(pos_)) {
            delete_at(*q);
            pos_ = *q;
            edited_ = true;
        }
        break;
    case key::Del:
        delete_at(pos_);
        edited_ = true;
        break;
    case key::CtrlT: {
        std::size_t q = pos_, e = run_end(pos_);
        while (q < e && text_[q] != ' ') ++q;
        while (q < e && text_[q] == ' ') ++q;
        delete_at(pos_, q - pos_);
        edited_ = true;
        break;
    }
    case key::CtrlBackspace: {
        std::size_t q = pos_, s = run_start(pos_);
        while (q > s && text_[q - 1] == ' ') --q;
        while (q > s && text_[q - 1] != ' ') --q;
        delete_at(q, pos_ - q);
        pos_ = q;
        edited_ = true;
        break;
    }
    case key::CtrlY:
        for (std::size_t i = pos_; i < text_.size(); ++i)
            if (form_.editable(i)) text_[i] = ' ';
        edited_ = true;
        break;
    case key::CtrlU:
        text_ = original_text_;
        edited_ = false;
        pos_ = first();
        clear_ = form_.kind == Kind::Number;
        return Step::More;
    case key::Ins: insert_ = !insert_; return Step::More;
    case key::Untypeable: refused_char_ = true; return Step::More;

    default:
        // A character: its CP437 code, or one beyond code page 437. Other
        // keys do nothing here.
        return key::char_of(k) != 0 ? type(k) : Step::More;
    }
    clear_ = false;
    return Step::More;
}

Step EditBuffer::leave(Exit e) {
    if (form_.kind == Kind::Date && !value()) {
        // Not a date: the field keeps the cursor, on its first position.
        refused_date_ = true;
        pos_ = first();
        clear_ = false;
        return Step::More;
    }
    exit_ = e;
    return Step::Accepted;
}

Step EditBuffer::type(int k) {
    // A text takes the character as its code page's byte for it; numbers,
    // dates and logicals take ASCII only.
    const auto byte = code_pages::byte_of(
        form_.kind == Kind::Text ? form_.code_page : CodePage::Cp437, key::char_of(k));
    if (!byte || (form_.kind != Kind::Text && *byte >= 0x80)) return refuse();
    const char c = static_cast<char>(*byte);
    switch (form_.kind) {
    case Kind::Number:
        if (c == '.' || c == ',') {
            if (form_.decimals == 0) return refuse();
            decimal_point();
            return Step::More;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-') return refuse();
        break;
    case Kind::Date:
        if (!std::isdigit(static_cast<unsigned char>(c))) return refuse();
        break;
    case Kind::Logical:
        if (std::string_view("YyNnTtFf").find(c) == std::string_view::npos) return refuse();
        break;
    case Kind::Text: break;
    }
    if (!form_.editable(pos_)) return refuse();
    if (clear_ && pos_ == first()) clear_all();
    clear_ = false;
    return place(form_.kind == Kind::Logical ? upper_ascii(c) : c);
}

Step EditBuffer::place(char c) {
    if (insert_) {
        const std::size_t e = run_end(pos_);
        if (text_[e - 1] != ' ') return refuse(); // the run is full
        for (std::size_t i = e - 1; i > pos_; --i) text_[i] = text_[i - 1];
    }
    text_[pos_] = c;
    edited_ = true;
    if (auto n = next_editable(pos_)) {
        pos_ = *n;
        return Step::More;
    }
    // Typed into the last position: the edit ends, unless confirm is on.
    return options_.confirm ? Step::More : leave(Exit::Enter);
}

void EditBuffer::decimal_point() {
    edited_ = true;
    if (clear_ && pos_ == first()) clear_all();
    clear_ = false;
    // The integer part typed so far moves up against the point.
    const auto ip = static_cast<std::size_t>(form_.integer_positions);
    std::string digits;
    for (std::size_t i = 0; i < ip; ++i)
        if (text_[i] != ' ') digits += text_[i];
    text_.replace(0, ip, std::string(ip - digits.size(), ' ') + digits);
    pos_ = ip + 1;
}

void EditBuffer::clear_all() {
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (form_.editable(i)) text_[i] = ' ';
}

std::size_t EditBuffer::first() const {
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (form_.editable(i)) return i;
    return 0;
}

std::size_t EditBuffer::last() const {
    for (std::size_t i = text_.size(); i-- > 0;)
        if (form_.editable(i)) return i;
    return 0;
}

std::optional<std::size_t> EditBuffer::next_editable(std::size_t p) const {
    for (std::size_t i = p + 1; i < text_.size(); ++i)
        if (form_.editable(i)) return i;
    return std::nullopt;
}

std::optional<std::size_t> EditBuffer::previous_editable(std::size_t p) const {
    for (std::size_t i = p; i-- > 0;)
        if (form_.editable(i)) return i;
    return std::nullopt;
}

std::size_t EditBuffer::run_start(std::size_t p) const {
    while (p > 0 && form_.editable(p - 1)) --p;
    return p;
}

std::size_t EditBuffer::run_end(std::size_t p) const {
    while (p < text_.size() && form_.editable(p)) ++p;
    return p;
}

bool EditBuffer::gap(std::size_t p) const { return !form_.editable(p) || text_[p] == ' '; }

std::size_t EditBuffer::word_left(std::size_t p) const {
    std::size_t q = p;
    while (q > 0 && gap(q - 1)) --q;
    if (q == 0) return first();
    while (q > 0 && !gap(q - 1)) --q;
    return q;
}

std::size_t EditBuffer::word_right(std::size_t p) const {
    std::size_t q = p;
    while (q < text_.size() && !gap(q)) ++q;
    while (q < text_.size() && gap(q)) ++q;
    return q < text_.size() ? q : p;
}

std::size_t EditBuffer::end_of_text() const {
    std::size_t after = 0;
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (form_.editable(i) && text_[i] != ' ') after = i + 1;
    if (after == 0) return first();
    if (after > last()) return last();
    return form_.editable(after) ? after : next_editable(after).value_or(last());
}

void EditBuffer::delete_at(std::size_t p, std::size_t count) {
    if (count == 0 || !form_.editable(p)) return;
    const std::size_t e = run_end(p);
    if (count > e - p) count = e - p;
    for (std::size_t i = p; i < e; ++i) text_[i] = i + count < e ? text_[i + count] : ' ';
}

} // namespace rt::get
