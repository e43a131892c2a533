// A character the edit field cannot take is refused with the terminal's
// bell, never dropped without a sign: a letter that code page 437 has no
// byte for (the decoder's key::Untypeable), and any character the field's
// type does not admit. In the grid such a character is passed over: no bell,
// no call of the user function, the last key as it was.
#include "edit_screens.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using namespace edit_screens;
using testing_support::ProgramRun;
namespace key = rt::key;

constexpr int kRow = 19; // the last of 20 records, where the grid opens

struct Refusal {
    const char* name;
    int column;                     // 1-based grid column edited
    std::vector<int> typed;         // after ENTER, each after a key wait
    const char* shown;              // the edit field's first cells after the last key
    std::vector<std::size_t> bells; // the key waits each bell came after
};

std::ostream& operator<<(std::ostream& o, const Refusal& r) { return o << r.name; }

class RefusedInTheEdit : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedInTheEdit, RingsTheBellAndTypesNothing) {
    const Refusal& c = GetParam();
    ProgramRun run;
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    for (int i = 1; i < c.column; ++i) run.keys({key::Right});
    run.keys({key::Enter});
    for (int k : c.typed) run.batch({k});
    auto r = run.run();
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen& last = r.waits.back();
    const Place& place = kPlaces[static_cast<std::size_t>(c.column - 1)];
    const std::string shown = c.shown;
    EXPECT_EQ(cells(last, kRow, place.col, static_cast<int>(shown.size())), shown);
    EXPECT_TRUE(coloured(last, kRow, place.col, place.width, kFocused)) << "still in the edit";
    // Key waits before the edit: the first one, and one per key up to ENTER.
    std::vector<std::size_t> bells;
    for (std::size_t b : c.bells) bells.push_back(b + static_cast<std::size_t>(c.column));
    EXPECT_EQ(run.driver().bells(), bells);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RefusedInTheEdit,
    ::testing::Values(
        Refusal{"a_tilde_in_the_description", 2, {'S', key::Untypeable, 'o'}, "Soem 20", {2}},
        Refusal{
            "untypeable_twice_in_a_row", 2, {key::Untypeable, key::Untypeable, 'S'}, "S", {1, 2}},
        Refusal{"letter_in_the_code", 1, {'1', 'x', '2'}, "12   ", {2}},
        Refusal{"point_in_the_code", 1, {'1', '.'}, "1    ", {2}},
        Refusal{"letter_in_the_date", 5, {'x', key::Untypeable}, "09/21/2024", {1, 2}},
        Refusal{"digits_and_letters_taken", 2, {'S', 'a', '0'}, "Sa0", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RefusedInTheEdit, DescriptionStoredWithoutTheRefusedLetter) {
    ProgramRun run;
    const auto path =
        testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    // "São" typed over "Item 20", the rest of the old text cleared, stored.
    run.keys({key::Right, key::Enter, 'S', key::Untypeable, 'o', key::CtrlY, key::Enter, key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0);
    const Range field = field_range(testing_support::items_layout(), 20, 1);
    EXPECT_EQ(testing_support::file_bytes(path).substr(field.first, field.end - field.first),
              "So" + std::string(28, ' '));
    EXPECT_EQ(run.driver().bells(), std::vector<std::size_t>{4});
}

TEST(RefusedInTheGrid, PassedOverWithoutABellOrACall) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    run.keys({key::Up, key::Untypeable, key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 3u);
    EXPECT_EQ(testing_support::screen_diff(r.waits[1], r.waits[2]), "")
        << "nothing changed, the status line included";
    EXPECT_EQ(status(r.waits[2]), "Mod_1: 0 Mod_2: 1 Campo: COD");
    EXPECT_TRUE(run.driver().bells().empty());
}

} // namespace
