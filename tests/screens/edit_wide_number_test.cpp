// Wide numeric fields through the whole program: the value the file holds
// shows in the edit field digit for digit, and what the operator types is
// stored digit for digit, up to the widest field the format has (20
// positions with the decimals), whether or not a double could hold it.
#include "edit_screens.hpp"
#include "support/key_script.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
namespace key = rt::key;

// Both `before` and `stored` are compared byte for byte, so each must be exactly `width`
// characters, padded on the left with spaces. The width counts the sign, the point and the
// decimals: N(20,2) leaves 17 positions before the point.
struct Wide {
    const char* name;
    int width, decimals; // of PRECO
    std::string before;  // PRECO's bytes in the file, as the edit field shows them
    std::vector<int> keys;
    std::string stored; // PRECO's bytes afterwards
};

std::ostream& operator<<(std::ostream& o, const Wide& c) { return o << c.name; }

// One record whose PRECO is N(width, decimals), holding `before`.
tools::TableWriter wide_price_layout(const Wide& c) {
    // Only PRECO varies. The columns to its left are the same as in the usual item table, so its
    // value still starts at the screen column that kPlaces gives.
    tools::TableWriter t({{"COD", 'N', 5, 0},
                          {"DESCRICAO", 'C', 30, 0},
                          {"PRECO", 'N', c.width, c.decimals},
                          {"QTD", 'N', 3, 0},
                          {"DATA", 'D', 8, 0}});
    t.last_update({2024, 5, 17});
    // PRECO goes in as text rather than as a number, so the fixture itself never passes the digits
    // through a double.
    t.add({1LL, std::string("Item 1"), c.before, 3LL, tools::Ymd{2024, 2, 1}});
    return t;
}

class EditWideNumber : public ::testing::TestWithParam<Wide> {};

TEST_P(EditWideNumber, ShowsAndStoresEveryDigit) {
    const Wide& c = GetParam();
    ProgramRun run;
    const tools::TableWriter layout = wide_price_layout(c);
    const auto path = run.dir().path() / "ITENS.dbf";
    layout.write(path.string());
    const std::string before = file_bytes(path);
    for (int k : std::vector{key::Right, key::Right, key::Enter} + c.keys + std::vector{key::Esc})
        run.batch({k});
    auto r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.script_exhausted);

    const int col = kPlaces[2].col;
    EXPECT_NE(first_screen(r,
                           [&](const rt::Screen& s) {
                               return editing(s) &&
                                      cells(s, kFirstRecordRow, col, c.width) == c.before;
                           }),
              nullptr)
        << "the edit field shows the file's digits";

    const std::string after = file_bytes(path);
    const Range field = field_range(layout, 1, 2);
    expect_only_field_changed(before, after, field, c.stored);
}

// Needed where the typed text stops short of the last position: 19 nines in a field of 20 leave
// the edit open.
const std::vector<int> kEnter = {key::Enter};

// The case cents_beyond_a_double needs no ENTER although it types 19 characters into 20 positions:
// the point after 16 digits moves on to the decimals, and "78" then fills the last position. In
// two_to_the_53_plus_one, a double would turn 9007199254740993 into 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Widths, EditWideNumber,
    ::testing::Values(Wide{"twenty_nines", 20, 0, "                   1",
                           typed("99999999999999999999"), "99999999999999999999"},
                      Wide{"nineteen_nines", 20, 0, "18446744073709551616",
                           typed("9999999999999999999") + kEnter, " 9999999999999999999"},
                      Wide{"negative_at_full_width", 20, 0, "-9223372036854775809",
                           typed("-9999999999999999999"), "-9999999999999999999"},
                      Wide{"cents_beyond_a_double", 20, 2, "12345678901234567.89",
                           typed("1234567890123456.78"), " 1234567890123456.78"},
                      Wide{"widest_with_two_decimals", 20, 2, "  -12345678901234.56",
                           typed("99999999999999999.99"), "99999999999999999.99"},
                      Wide{"four_decimals", 19, 4, "-1234567890123.4567",
                           typed("12345678901234.5678"), "12345678901234.5678"},
                      Wide{"three_decimals_negative", 18, 3, " 9007199254740.993",
                           typed("-9007199254740.993"), "-9007199254740.993"},
                      Wide{"one_decimal", 17, 1, "900719925474099.3", typed("900719925474099.7"),
                           "900719925474099.7"},
                      Wide{"two_to_the_53_plus_one", 16, 0, "               1",
                           typed("9007199254740993"), "9007199254740993"},
                      Wide{"fifteen_with_decimals_kept", 15, 2, "999999999999.99",
                           typed("1") + kEnter, "           1.00"}),
    testing_support::PrintedName());

} // namespace
