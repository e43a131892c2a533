// The case folders' tables.
#include "catalogue/case_folder.hpp"

#include "item_table.hpp"
#include "support/item_tables.hpp"
#include "table_writer.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace catalogue {

namespace fs = std::filesystem;
using testing_support::Item;

namespace {

// The items every grid case shows: twenty of them, the last one's
// description holding a letter of code page 437.
std::vector<Item> twenty_items() {
    // For item i the fields follow from i alone: item 7 costs 10.5, has quantity 0 (7 % 7) and is
    // dated 2024-08-08. The day never passes 28, so the date exists in whichever month i % 12
    // gives.
    std::vector<Item> items;
    for (int i = 1; i <= 20; ++i)
        items.push_back(
            {i, i == 20 ? "L\x83mpada fluorescente 20W" : "Item de teste " + std::to_string(i),
             1.5 * i, i % 7, tools::Ymd{2024, 1 + i % 12, 1 + i % 28}});
    return items;
}

// A table whose header names code page `language_driver`, its items'
// descriptions in that code page's bytes.
void write_in_code_page(const fs::path& table, std::uint8_t language_driver,
                        const std::vector<std::string>& descriptions) {
    tools::Layout layout;
    layout.language_driver = language_driver;
    tools::TableWriter t(tools::item_fields(), layout);
    t.last_update({2024, 5, 17});
    // The running code also sets price, quantity and day: the third description gets 6.75, 6 and
    // 2024-06-03. June ends the range, so a list may hold at most 30 descriptions.
    long long code = 1;
    for (const auto& d : descriptions) {
        t.add({code, d, 2.25 * static_cast<double>(code), code + 3,
               tools::Ymd{2024, 6, static_cast<int>(code)}});
        ++code;
    }
    t.write(table.string());
}

} // namespace

CaseFolder::CaseFolder(Table table) {
    // The parameter hides the member function of the same name, hence this->.
    const fs::path path = this->table();
    switch (table) {
    case Table::Items: testing_support::write_items(dir_.path(), twenty_items()); break;
    case Table::None: break;
    case Table::Empty: testing_support::write_items(dir_.path(), {}); break;
    case Table::AllDeleted: {
        auto items = testing_support::numbered_items(3);
        // The records stay in the file and only carry the deleted mark, unlike Table::Empty, which
        // has none at all.
        for (auto& i : items) i.deleted = true;
        testing_support::write_items(dir_.path(), items);
        break;
    }
    case Table::Cp1252:
        // A hex escape takes in every hex digit after it, so a literal is split where the next
        // letter is one: without the break, \xda would swallow the C and A of "CAR".
        write_in_code_page(path, 0x03,
                           {"CAF\xc9 EXPRESSO",
                            "P\xc3O DE A\xc7\xda"
                            "CAR",
                            "A\xc7\xc3O \x80 10"});
        break;
    case Table::Cp866:
        write_in_code_page(path, 0x65,
                           {"\x82\xa8\xad\xe2 \x8c"
                            "8",
                            "\x83\xa0\xa9\xaa\xa0", "\x98\xa0\xa9\xa1\xa0 \xf0\xac\xaa\xa0\xef"});
        break;
    case Table::NarrowPrice: testing_support::narrow_price_table(dir_.path()); break;
    case Table::HeldByAnother:
        testing_support::write_items(dir_.path(), twenty_items());
        // Kept in a member, because the hold has to outlast the constructor and last as long as
        // the case runs.
        hold_ = std::make_unique<testing_support::ExclusiveHold>(path.string());
        if (!hold_->try_take()) throw std::runtime_error("cannot hold " + path.string());
        break;
    case Table::ReadOnly:
        testing_support::write_items(dir_.path(), twenty_items());
        // Readable by anyone, the folder too, so that an operator without
        // the right to write it can still reach it.
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        read_only_ = true;
        break;
    case Table::NotATable: {
        testing_support::write_items(dir_.path(), twenty_items());
        // Only the first byte changes; the rest remains the table just written.
        std::string b = testing_support::file_bytes(path);
        b[0] = '\x99'; // no version byte of the dBASE family
        testing_support::write_bytes(path, b);
        break;
    }
    case Table::Short:
        // Four bytes in all, fewer than the 32 of a dBASE file header.
        testing_support::write_bytes(path, std::string("\x03\x18\x05\x11", 4));
        break;
    case Table::Fifo:
#ifdef _WIN32
        throw std::invalid_argument("a FIFO is a file of POSIX systems");
#else
        if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path.string());
#endif
        break;
    }
}

CaseFolder::~CaseFolder() {
    // Hold and permission are undone here, in the body, because dir_ is destroyed only after it.
    hold_.reset();
    std::error_code ignored;
    // The error code form does not throw, which a destructor must not do; the table may also be
    // gone by now.
    if (read_only_)
        fs::permissions(table(), fs::perms::owner_write, fs::perm_options::add, ignored);
}

void CaseFolder::act(Act a) {
    switch (a) {
    case Act::None: break;
    // Removing a table that is already gone is no error: fs::remove then just returns false.
    case Act::RemoveTable: fs::remove(table()); break;
    }
}

} // namespace catalogue
