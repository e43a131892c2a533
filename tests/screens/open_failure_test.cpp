// Every way the item table can fail to open, with each choice of the alert:
// Quit ends with the error text and the call trace on the error stream and
// exit code 1; Retry opens again; Default goes on with no table (the frame,
// no grid, a cleared screen, exit code 0); ESC shows the alert again.
#include "support/case_names.hpp"
#include "support/item_tables.hpp"
#include "support/program_run.hpp"

#include "term/keys.hpp"

#include <gtest/gtest.h>

#include "support/exclusive_hold.hpp"

using namespace testing_support;

namespace {

enum class Fault { Missing, Locked, Corrupt, Short };

struct Case {
    const char* name;
    Fault fault;
    const char* text;    // the alert's first line
    const char* os_line; // its second line, "" for none
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

// Holds ITENS.dbf locked as another process would, for as long as it lives.
class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& p) : hold_(p.string()) {
        if (!hold_.try_take()) ADD_FAILURE() << "could not lock " << p;
    }

  private:
    ExclusiveHold hold_;
};

std::unique_ptr<HeldLock> make_fault(Fault f, const std::filesystem::path& dir) {
    auto path = dir / "ITENS.dbf";
    switch (f) {
    case Fault::Missing: break;
    case Fault::Locked:
        write_items(dir, numbered_items(3));
        return std::make_unique<HeldLock>(path);
    case Fault::Corrupt: {
        write_items(dir, numbered_items(3));
        std::string b = file_bytes(path);
        b[0] = '\x99'; // no version byte of the dBASE family
        write_bytes(path, b);
        break;
    }
    case Fault::Short: write_bytes(path, std::string("\x03\x18\x05\x11", 4)); break;
    }
    return nullptr;
}

// True when the screen shows the alert with these lines and buttons.
bool shows_alert(const rt::Screen& s, const std::string& text, const std::string& os_line,
                 const std::string& buttons) {
    std::string all = screen_text(s);
    return all.find(text) != std::string::npos &&
           (os_line.empty() || all.find(os_line) != std::string::npos) &&
           all.find(buttons) != std::string::npos;
}

const Case kCases[] = {
    {"missing", Fault::Missing, "Error DBFNTX/1001  Open error: ITENS.dbf", "(DOS Error 2)"},
    {"held_by_another_process", Fault::Locked, "Error DBFNTX/1001  Open error: ITENS.dbf",
     "(DOS Error 32)"},
    {"not_a_table", Fault::Corrupt, "Error DBFNTX/1012  Corruption detected: ITENS.dbf", ""},
    {"shorter_than_a_header", Fault::Short, "Error DBFNTX/1010  Read error: ITENS.dbf",
     "(DOS Error 38)"},
};

class OpenFailure : public ::testing::TestWithParam<Case> {};

// The alert as it first shows, and Default chosen in it: the run goes on
// with no table, the grid never waits for a key, and the screen is cleared.
TEST_P(OpenFailure, AlertOffersQuitRetryDefaultAndDefaultGoesOnWithNoTable) {
    const Case& c = GetParam();
    ProgramRun run;
    auto lock = make_fault(c.fault, run.dir().path());
    run.keys({'D'});
    auto r = run.run();
    ASSERT_EQ(r.waits.size(), 1u);
    EXPECT_TRUE(shows_alert(r.waits[0], c.text, c.os_line, " Quit    Retry    Default "))
        << screen_text(r.waits[0]);
    if (*c.os_line == '\0') {
        EXPECT_EQ(screen_text(r.waits[0]).find("DOS Error"), std::string::npos);
    }
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(r.script_exhausted) << "no grid may wait for keys";
    std::string cleared;
    for (int i = 0; i < 25; ++i) cleared += std::string(80, ' ') + "\n";
    EXPECT_EQ(screen_text(r.final_screen), cleared);
}

TEST_P(OpenFailure, QuitWritesTheErrorAndTheTraceAndEndsWithOne) {
    const Case& c = GetParam();
    ProgramRun run;
    auto lock = make_fault(c.fault, run.dir().path());
    run.keys({'Q'});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 1);
    std::string first = std::string(c.text) + (*c.os_line ? std::string(" ") + c.os_line : "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), first);
    EXPECT_NE(r.err.find("\nCalled from DBUSEAREA(0)  \nCalled from MAIN("), std::string::npos)
        << r.err;
    EXPECT_FALSE(r.driver_started) << "the terminal is given back before the error is written";
}

TEST_P(OpenFailure, RetryOpensAgainAndEscShowsTheAlertAgain) {
    const Case& c = GetParam();
    ProgramRun run;
    auto lock = make_fault(c.fault, run.dir().path());
    // Right moves to Retry, ENTER confirms; ESC changes nothing; then Quit.
    run.keys({rt::key::Right, rt::key::Enter, rt::key::Esc, 'q'});
    auto r = run.run();
    ASSERT_EQ(r.waits.size(), 4u);
    for (const auto& s : r.waits)
        EXPECT_TRUE(shows_alert(s, c.text, c.os_line, "Quit")) << screen_text(s);
    EXPECT_EQ(r.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFailure, ::testing::ValuesIn(kCases),
                         testing_support::PrintedName());

TEST(OpenRetry, RetrySucceedsOnceTheOtherProgramHasLetGo) {
    ProgramRun run;
    auto lock = make_fault(Fault::Locked, run.dir().path());
    // The lock is let go between the alert's first showing and the Retry;
    // the second attempt opens the table and the grid comes up.
    run.keys({'R', rt::key::Esc});
    run.driver().on_wait(1, [&] { lock.reset(); });
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.waits.size(), 2u);
    EXPECT_NE(screen_text(r.waits[1]).find("Mod_1: 0 Mod_2: 1 Campo: COD"), std::string::npos)
        << screen_text(r.waits[1]);
}

TEST(OpenNoAlert, ErrorGoesStraightToQuit) {
    ProgramRun run;
    run.noalert();
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.waits.empty());
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "Error DBFNTX/1001  Open error: ITENS.dbf (DOS Error 2)");
}

TEST(OpenName, AnotherLetterCaseOfTheNameIsTheTable) {
    ProgramRun run;
    auto path = write_items(run.dir().path(), numbered_items(2));
    std::filesystem::rename(path, run.dir() / "itens.DBF");
    run.keys({rt::key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_FALSE(r.waits.empty());
    EXPECT_NE(screen_text(r.waits[0]).find("Mod_1: 0"), std::string::npos);
}

} // namespace
