// The call trace of every way to Quit or cancel: each routine's line names
// the line of the program's source that made the call it stands in. The
// expected numbers are read from the program's source files when the test
// runs, by the text of the call, so that an edit elsewhere in a file moves
// the number and the test with it; a call that no longer stands exactly once
// in its file fails the test, as the reader of the trace would be lost too.
#include "edit_screens.hpp"

#include "term/keys.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace testing_support;
namespace key = rt::key;

namespace {

// The 1-based line of src/`file` that holds `call`; 0 when it does not
// stand there exactly once.
int line_of(const std::string& file, std::string_view call) {
    std::ifstream in(std::string(VARNELI_PROGRAM_SOURCES) + "/" + file);
    std::string line;
    int found = 0;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find(call) == std::string::npos) continue;
        if (found != 0) return 0;
        found = n;
    }
    return found;
}

// A line of the trace: a runtime routine (line 0), or a program routine
// standing at a call in its file.
struct Frame {
    const char* routine;
    const char* file = nullptr; // nullptr: a runtime routine
    const char* call = nullptr;
};

std::string where(const Frame& f) {
    const int line = f.file ? line_of(f.file, f.call) : 0;
    return std::string(f.routine) + "(" + std::to_string(line) + ")";
}

const Frame kDbedit{"DBEDIT"};
const Frame kMainAtDbedit{"MAIN", "main_proc.cpp", "rt::DBEDIT("};

struct WayOut {
    const char* name;
    std::function<void(ProgramRun&)> arrange; // the table and the keys
    std::string first_line;     // the error text, or "Cancelled at: " and the routine waiting
    std::vector<Frame> callers; // the "Called from" lines, innermost first
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class CallTrace : public ::testing::TestWithParam<WayOut> {};

TEST_P(CallTrace, NamesTheLineOfEachCall) {
    const WayOut& w = GetParam();
    ProgramRun run;
    w.arrange(run);
    const RunResult r = run.run();
    std::string expected = w.first_line + "\n";
    for (const Frame& f : w.callers) expected += "Called from " + where(f) + "  \n";
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, expected);
    for (const Frame& f : w.callers)
        EXPECT_TRUE(!f.file || line_of(f.file, f.call) > 0)
            << f.call << " stands once in src/" << f.file;
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, CallTrace,
    ::testing::Values(
        WayOut{"quit_on_a_missing_table",
               [](ProgramRun& run) { run.keys({'Q'}); },
               "Error DBFNTX/1001  Open error: ITENS.dbf (DOS Error 2)",
               {{"DBUSEAREA"}, {"MAIN", "main_proc.cpp", "rt::DBUSEAREA("}}},
        WayOut{"quit_on_a_too_wide_value",
               [](ProgramRun& run) {
                   narrow_price_table(run.dir().path());
                   for (int k : edit_screens::kTooWide) run.batch({k});
                   run.batch({'Q'});
               },
               "Error DBFNTX/1021  Data width error: PRECO",
               {{"F_VOR", "browse_callback.cpp", "rt::field_put("}, kDbedit, kMainAtDbedit}},
        WayOut{"alt_c_in_the_grid",
               [](ProgramRun& run) {
                   write_items(run.dir().path(), numbered_items(3));
                   run.keys({key::Up, key::AltC});
               },
               "Cancelled at: DBEDIT(0)",
               {kMainAtDbedit}},
        WayOut{"alt_c_in_the_edit_field",
               [](ProgramRun& run) {
                   write_items(run.dir().path(), numbered_items(3));
                   run.keys({key::Enter, '4', key::AltC});
               },
               "Cancelled at: READMODAL(0)",
               {{"F_VOR", "browse_callback.cpp", "rt::READMODAL("}, kDbedit, kMainAtDbedit}}),
    [](const ::testing::TestParamInfo<WayOut>& param) { return std::string(param.param.name); });

} // namespace
