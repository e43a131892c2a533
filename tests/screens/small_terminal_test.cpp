// The smallest terminal the program starts on is one that shows the title,
// the grid with one record and the status line: 7 rows and 3 columns. A
// smaller one is told so on the error stream, with exit code 1, before
// anything is drawn; from that size up the program runs as on a full screen.
#include "browse_screens.hpp"

#include "term/keys.hpp"

namespace {

using testing_support::ProgramRun;

struct Size {
    int rows, cols;
    const char* status = ""; // the status line as the size shows it
    const char* told = "";   // the size as a too small one is told
};

std::ostream& operator<<(std::ostream& o, const Size& s) { return o << s.rows << " x " << s.cols; }
std::string size_name(const ::testing::TestParamInfo<Size>& p) {
    return std::to_string(p.param.rows) + "_rows_" + std::to_string(p.param.cols) + "_columns";
}

testing_support::RunResult run_on(Size size) {
    ProgramRun run(rt::DeviceSize{size.rows, size.cols});
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(3));
    run.keys({rt::key::Esc});
    return run.run();
}

class TooSmall : public ::testing::TestWithParam<Size> {};

TEST_P(TooSmall, IsToldOnTheErrorStreamWithExitCodeOne) {
    const Size s = GetParam();
    const auto r = run_on(s);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, std::string("varneli: the terminal has ") + s.told +
                         "; at least 7 rows and 3 columns are needed\n");
    EXPECT_TRUE(r.waits.empty()) << "no screen to read, no alert";
    EXPECT_FALSE(r.driver_started) << "the terminal is given back";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmall,
                         ::testing::Values(Size{1, 1, "", "1 row and 1 column"},
                                           Size{3, 10, "", "3 rows and 10 columns"},
                                           Size{6, 80, "", "6 rows and 80 columns"},
                                           Size{7, 2, "", "7 rows and 2 columns"},
                                           Size{25, 2, "", "25 rows and 2 columns"},
                                           Size{25, 1, "", "25 rows and 1 column"},
                                           Size{1, 80, "", "1 row and 80 columns"}),
                         size_name);

class LargeEnough : public ::testing::TestWithParam<Size> {};

TEST_P(LargeEnough, ShowsTheGridAndEndsWithEsc) {
    const Size s = GetParam();
    const auto r = run_on(s);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.waits.size(), 1u);
    const rt::Screen& grid = r.waits[0];
    // The last record's row highlighted, above the status line.
    int highlighted_row = -1;
    for (int row = 0; row < s.rows; ++row)
        for (int col = 0; col < s.cols; ++col)
            if (testing_support::color_at(grid, row, col) == browse_screens::kHighlight)
                highlighted_row = row;
    EXPECT_EQ(highlighted_row, std::min(7, s.rows - 2));
    EXPECT_EQ(testing_support::row_text(grid, s.rows - 1), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeEnough,
                         ::testing::Values(Size{7, 3, "Mod"}, Size{10, 20, "Mod_1: 0 Mod_2: 1 Ca"}),
                         size_name);

} // namespace
