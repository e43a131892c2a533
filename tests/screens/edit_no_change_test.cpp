// An edit the operator accepts without changing anything writes nothing:
// the field's bytes stay exactly as they were on disk, also where they are
// legal in the file but not in the form the edit would write back (a date
// that does not exist, leading zeros, a letter in a number, a third
// decimal, a number as wide as its field), and no error is raised for a
// value nobody typed. Where the operator did type, the typed value is
// written, also when it equals the old one.
#include "edit_screens.hpp"
#include "support/key_script.hpp"

#include "term/keys.hpp"

#include <ostream>

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

struct Untouched {
    const char* name;
    int column;             // 1 code, 3 price, 4 quantity, 5 date
    std::string on_disk;    // the field's bytes in record 20, as another program wrote them
    std::vector<int> keys;  // in the edit
    std::string afterwards; // the field's bytes when the program has ended
};

std::ostream& operator<<(std::ostream& o, const Untouched& c) { return o << c.name; }

class EditNoChange : public ::testing::TestWithParam<Untouched> {};

TEST_P(EditNoChange, LeavesTheFieldsBytesAsTheyWere) {
    const Untouched& c = GetParam();
    ProgramRun run;
    tools::TableWriter t = items_layout();
    t.last_update({2024, 5, 17});
    for (int n = 1; n <= 20; ++n) {
        const Item i = numbered_item(n);
        std::vector<tools::Cell> cells{i.cod, i.descricao, i.preco, i.qtd, i.data};
        if (n == 20) cells[static_cast<std::size_t>(c.column - 1)] = c.on_disk;
        t.add(cells);
    }
    const auto path = run.dir().path() / "ITENS.dbf";
    t.write(path.string());
    const std::string before = file_bytes(path);

    const std::vector<int> keys =
        std::vector<int>(static_cast<std::size_t>(c.column - 1), key::Right) +
        std::vector{key::Enter} + c.keys + std::vector{key::Esc};
    for (int k : keys) run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(r.script_exhausted) << "an alert waited for an answer";
    for (const auto& w : r.waits)
        EXPECT_EQ(screen_text(w).find("Error"), std::string::npos) << screen_text(w);

    const std::string after = file_bytes(path);
    const Range field = field_range(items_layout(), 20, static_cast<std::size_t>(c.column - 1));
    expect_only_field_changed(before, after, field, c.afterwards);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EditNoChange,
    ::testing::Values(
        Untouched{"date_that_does_not_exist_enter", 5, "20231301", {key::Enter}, "20231301"},
        Untouched{"code_with_a_letter_enter", 1, "12a  ", {key::Enter}, "12a  "},
        Untouched{"code_with_leading_zeros_pgdn", 1, "00012", {key::PgDn}, "00012"},
        Untouched{"quantity_left_aligned_ctrl_w", 4, "7  ", {key::CtrlW}, "7  "},
        Untouched{"price_with_a_third_decimal_enter", 3, "   11.104", {key::Enter}, "   11.104"},
        Untouched{"price_as_wide_as_its_field_enter", 3, "999999999", {key::Enter}, "999999999"},
        Untouched{"code_moved_over_then_up_and_enter",
                  1,
                  "00012",
                  {key::Right, key::Left, key::Up, key::Enter},
                  "00012"},
        Untouched{"code_typed_back_to_the_same_value", 1, "00012",
                  typed("12") + std::vector{key::Enter}, "   12"},
        Untouched{"code_typed_then_restored_with_ctrl_u", 1, "00012",
                  typed("3") + std::vector{key::CtrlU, key::Enter}, "00012"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
