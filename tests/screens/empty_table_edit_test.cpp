// An edit on a table that shows no record (empty, or every record marked
// deleted): after the redraw the grid is still the blank end-of-file row and
// the idle call that follows is in the empty-table mode, as every idle call
// there is.
#include "browse_screens.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using testing_support::Item;
using testing_support::ProgramRun;
namespace key = rt::key;

std::vector<Item> all_deleted(int n) {
    auto items = testing_support::numbered_items(n);
    for (auto& i : items) i.deleted = true;
    return items;
}

struct Case {
    const char* name;
    std::vector<Item> items;
    std::vector<int> edit; // the keys of the edit after ENTER
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class EmptyTableEdit : public ::testing::TestWithParam<Case> {};

TEST_P(EmptyTableEdit, IdleCallAfterTheRedrawIsInModeThree) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), GetParam().items);
    run.keys({key::Enter});
    for (int k : GetParam().edit) run.batch({k});
    run.keys({key::Down});
    auto r = run.run();
    ASSERT_TRUE(r.script_exhausted);
    ASSERT_FALSE(r.waits.empty());
    EXPECT_EQ(status(r.waits.front()), "Mod_1: 3 Mod_2: 1 Campo: COD");
    // The grid the edit goes back to, then the one Down leaves: the status
    // line of every wait after the edit tells the empty-table mode.
    const rt::Screen* edit = testing_support::first_screen(
        r, [](const rt::Screen& s) { return status(s).rfind("Alterando campo COD", 0) == 0; });
    ASSERT_NE(edit, nullptr) << "the edit notice";
    const rt::Screen* after = testing_support::first_screen(
        r, [](const rt::Screen& s) { return status(s).rfind("Mod_1:", 0) == 0; }, edit);
    ASSERT_NE(after, nullptr) << "the grid after the edit";
    EXPECT_EQ(status(*after), "Mod_1: 3 Mod_2: 1 Campo: COD");
    EXPECT_EQ(codes(*after), std::vector<int>(15, 0)) << "still the blank row only";
    EXPECT_EQ(status(r.waits.back()), "Mod_1: 3 Mod_2: 1 Campo: COD") << "after Down";
    EXPECT_EQ(codes(r.waits.back()), std::vector<int>(15, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EmptyTableEdit,
    ::testing::Values(
        Case{"empty_accepted_with_enter", {}, {'7', key::Enter}},
        Case{"all_deleted_accepted_with_enter", all_deleted(3), {'7', key::Enter}},
        Case{"all_deleted_filled_to_the_last_position", all_deleted(3), {'1', '2', '3', '4', '5'}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
