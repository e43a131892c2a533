// Cell edits typed as an operator types them into a real terminal: the
// built program in a pseudo-terminal, keys as xterm sends them (UTF-8 text,
// escape sequences, a lone ESC), the screen read back through libvterm. The
// edit field shows over the cell in bright white on cyan with the cursor on
// it; after ESC in the grid the file holds every accepted value, and nothing
// else in it has changed. A paste is text, never keys; in a locale of another
// character set the keys come in its bytes.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"
#include "table_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace e2e {
namespace {

constexpr int kCyan = 3, kWhite = 15;
constexpr int kRow = 19; // the last of 20 records, where the grid opens

using testing_support::file_bytes;

class Edit : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string bin;
        ASSERT_TRUE(find_program(bin));
        write_items_table(dir_.path());
        before_ = file_bytes(table());
        Launch l;
        l.cwd = dir_.path();
        t_ = std::make_unique<PtyTerminal>(bin, l);
        ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 1 Campo: COD"))
            << t_->screen_text() << t_->error_output();
    }

    std::filesystem::path table() const { return dir_.path() / "ITENS.dbf"; }

    bool status_is(const std::string& s) {
        return t_->wait_until([&](const PtyTerminal& t) { return status_line(t) == s; });
    }
    // Waits until the edit field of `width` cells at (kRow, col) shows
    // `text` in the edit colours with the cursor at `cursor`.
    bool editing(int col, int width, const std::string& text, int cursor) {
        return t_->wait_until([&](const PtyTerminal& t) {
            for (int c = col; c < col + width; ++c)
                if (t.cell(kRow, c).fg != kWhite || t.cell(kRow, c).bg != kCyan) return false;
            return cells(t, kRow, col, width) == text && t.cursor_visible() &&
                   t.cursor_row() == kRow && t.cursor_col() == cursor;
        });
    }

    TempDir dir_;
    std::string before_;
    std::unique_ptr<PtyTerminal> t_;
};

TEST_F(Edit, EveryColumnTypedAsAUserTypesIt) {
    PtyTerminal& t = *t_;

    // The code: 20 becomes 77.
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Alterando campo COD da coluna 1")) << t.screen_text();
    ASSERT_TRUE(editing(10, 5, "   20", 10)) << t.screen_text();
    t.send("77");
    ASSERT_TRUE(editing(10, 5, "77   ", 12)) << t.screen_text();
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 1 Campo: COD")) << t.screen_text();
    EXPECT_EQ(cells(t, kRow, 9, 6), "    77");
    EXPECT_FALSE(t.cursor_visible()) << "hidden again while the grid waits";

    // The description, with a correction and a UTF-8 letter: "Café", the rest cleared.
    t.send(xterm::Right);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"));
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(18, 30, "Lâmpada fluorescente 20W      ", 18)) << t.screen_text();
    t.send("Cafx");
    t.send(xterm::Backspace);
    t.send("\xc3\xa9");
    t.send("\x19"); // Ctrl+Y: the rest of the field goes
    ASSERT_TRUE(editing(18, 30, "Café                          ", 22)) << t.screen_text();
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"));
    EXPECT_EQ(cells(t, kRow, 18, 20), "Café                ");

    // The price, with the decimal comma; the edit's own ESC first leaves it as it was.
    t.send(xterm::Right);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 3 Campo: PRECO"));
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(41, 9, "    30.00", 41)) << t.screen_text();
    t.send("9");
    ASSERT_TRUE(editing(41, 9, "9     .  ", 42)) << t.screen_text();
    t.send(xterm::Esc);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 3 Campo: PRECO")) << t.screen_text();
    EXPECT_EQ(cells(t, kRow, 41, 10), "     30.00");
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(41, 9, "    30.00", 41)) << t.screen_text();
    t.send("3,5");
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 3 Campo: PRECO"));
    EXPECT_EQ(cells(t, kRow, 41, 10), "      3.50");

    // The date: an impossible one first, held in the field; then a leap day.
    t.send(xterm::End);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 5 Campo: DATA"));
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(60, 10, "09/21/2024", 60)) << t.screen_text();
    t.send("0230");
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(60, 10, "02/30/2024", 60)) << t.screen_text();
    EXPECT_EQ(status_line(t), "Alterando campo DATA da coluna 5");
    t.send("02292028");
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 5 Campo: DATA")) << t.screen_text();
    EXPECT_EQ(cells(t, kRow, 60, 10), "02/29/2028");

    t.send(xterm::Esc);
    ASSERT_TRUE(ended_with(t, 0));
    EXPECT_EQ(t.error_output(), "");

    // On disk: those four fields of record 20 hold the new values; every
    // other byte of the file, the header included, is as it was.
    const tools::TableWriter l = testing_support::items_layout();
    std::string expected = before_;
    auto put = [&](std::size_t field, const std::string& bytes) {
        expected.replace(l.field_position(20, field), bytes.size(), bytes);
    };
    put(0, "   77");
    put(1, "Caf\x82" + std::string(26, ' '));
    put(2, "     3.50");
    put(4, "20280229");
    EXPECT_EQ(file_bytes(table()), expected);
}

TEST_F(Edit, InsertModeAndTheDeleteKeysAsXtermSendsThem) {
    PtyTerminal& t = *t_;
    t.send(xterm::Right);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"));
    t.send(xterm::Enter);
    ASSERT_TRUE(editing(18, 30, "Lâmpada fluorescente 20W      ", 18)) << t.screen_text();
    t.send(xterm::Del); // "âmpada ..."
    t.send(xterm::Ins);
    t.send("L");
    t.send(xterm::CtrlRight);
    t.send(xterm::CtrlRight); // on "20W"
    t.send("\x14");           // Ctrl+T: "20W" goes
    t.send("40W");
    ASSERT_TRUE(editing(18, 30, "Lâmpada fluorescente 40W      ", 42)) << t.screen_text();
    t.send(xterm::Home);
    t.send(xterm::CtrlRight);
    t.send("\x08"); // Ctrl+Backspace as xterm sends it: the word left goes
    ASSERT_TRUE(editing(18, 30, "fluorescente 40W              ", 18)) << t.screen_text();
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"));
    t.send(xterm::Esc);
    ASSERT_TRUE(ended_with(t, 0));
    const tools::TableWriter l = testing_support::items_layout();
    const std::size_t at = l.field_position(20, 1);
    EXPECT_EQ(file_bytes(table()).substr(at, 30), "fluorescente 40W" + std::string(14, ' '));
}

// Two lines pasted as a terminal marks them: in the grid only the bell
// answers, and nothing of the record changes; in the edit field the first
// line is typed and the edit stays open, its line break no ENTER.
TEST_F(Edit, APasteIsTextAndNeverKeys) {
    PtyTerminal& t = *t_;
    EXPECT_TRUE(t.modes().bracketed_paste) << "pastes are marked while the program runs";
    const std::string paste = "\x1b[200~Parafuso sextavado\rPrego 17x27\r\x1b[201~";

    const std::size_t before_paste = t.received().size();
    t.send(paste);
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& p) {
        return p.received().find('\a', before_paste) != std::string::npos;
    })) << "the bell";
    t.send(xterm::Right);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO")) << t.screen_text();
    EXPECT_EQ(cells(t, kRow, 18, 20), "Lâmpada fluorescente");
    EXPECT_EQ(file_bytes(table()), before_) << "the paste in the grid changed nothing";

    t.send(xterm::Enter);
    ASSERT_TRUE(editing(18, 30, "Lâmpada fluorescente 20W      ", 18)) << t.screen_text();
    t.send(paste);
    ASSERT_TRUE(editing(18, 30, "Parafuso sextavadote 20W      ", 36)) << t.screen_text();
    EXPECT_EQ(status_line(t), "Alterando campo DESCRICAO da coluna 2");
    t.send("\x19"); // Ctrl+Y: the rest of the old text goes
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO")) << t.screen_text();
    t.send(xterm::Esc);
    ASSERT_TRUE(ended_with(t, 0));
    EXPECT_FALSE(t.modes().bracketed_paste);
    std::string expected = before_;
    const std::size_t at = testing_support::items_layout().field_position(20, 1);
    expected.replace(at, 30, "Parafuso sextavado" + std::string(12, ' '));
    EXPECT_EQ(file_bytes(table()), expected);
}

// A locale of ISO-8859-1: what is typed comes in its bytes, as the screen
// goes out in them. An e acute is typed; a copyright sign, which code page
// 437 lacks, is refused with the bell. The locale is made for the test
// from the system's locale sources (Debian's locales package).
TEST(EditLocale, Latin1LettersAreTypedInTheLocalesBytes) {
    std::string bin;
    ASSERT_TRUE(find_program(bin));
    TempDir dir;
    const auto locales = dir.path() / "locales";
    const std::string make_locale = "localedef -i pt_BR -f ISO-8859-1 '" +
                                    (locales / "pt_BR.ISO-8859-1").string() + "' >/dev/null 2>&1";
    std::filesystem::create_directories(locales);
    ASSERT_EQ(std::system(make_locale.c_str()), 0)
        << "localedef made no pt_BR.ISO-8859-1 (scripts/setup installs locales)";
    write_items_table(dir.path());
    Launch l;
    l.cwd = dir.path();
    l.locale = "pt_BR.ISO-8859-1";
    l.env = {{"LOCPATH", locales.string()}};
    PtyTerminal t(bin, l);
    auto status_is = [&](const std::string& s) {
        return t.wait_until([&](const PtyTerminal& p) { return status_line(p) == s; });
    };
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 1 Campo: COD")) << t.screen_text() << t.error_output();
    t.send(xterm::Right);
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Alterando campo DESCRICAO da coluna 2")) << t.screen_text();
    const std::size_t before_typing = t.received().size();
    t.send("Caf\xe9\xa9\x19");
    ASSERT_TRUE(t.wait_until([&](const PtyTerminal& p) {
        return p.received().find('\a', before_typing) != std::string::npos;
    })) << "the bell for the copyright sign";
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO")) << t.screen_text();
    t.send(xterm::Esc);
    ASSERT_TRUE(ended_with(t, 0));
    const std::size_t at = testing_support::items_layout().field_position(20, 1);
    EXPECT_EQ(file_bytes(dir.path() / "ITENS.dbf").substr(at, 30),
              "Caf\x82" + std::string(26, ' '));
}

// A table that declares code page 1252 (language driver 0x03): its letters
// show on the terminal as that code page means them, and letters typed in
// UTF-8 are stored as its bytes, one it lacks refused.
TEST(EditCodePage, ATableOfCodePage1252ShowsAndTakesItsLetters) {
    std::string bin;
    ASSERT_TRUE(find_program(bin));
    TempDir dir;
    tools::Layout layout;
    layout.language_driver = 0x03;
    tools::TableWriter table(testing_support::items_layout().fields(), layout);
    table.add({7LL, std::string("CAF\xc9 \x80 P\xc3O"), 2.5, 1LL, tools::Ymd{2024, 1, 2}});
    const auto path = dir.path() / "ITENS.dbf";
    table.write(path.string());
    Launch l;
    l.cwd = dir.path();
    PtyTerminal t(bin, l);
    auto status_is = [&](const std::string& s) {
        return t.wait_until([&](const PtyTerminal& p) { return status_line(p) == s; });
    };
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 1 Campo: COD")) << t.screen_text() << t.error_output();
    EXPECT_EQ(cells(t, 5, 18, 20), "CAFÉ € PÃO          ");
    t.send(xterm::Right);
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Alterando campo DESCRICAO da coluna 2")) << t.screen_text();
    t.send("A\xc3\x87"
           "A\xc3\x8d \xd0\x96\xe2\x82\xac"); // AÇAÍ, a Cyrillic Zhe it lacks, the euro
    t.send("\x19");
    t.send(xterm::Enter);
    ASSERT_TRUE(status_is("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO")) << t.screen_text();
    EXPECT_EQ(cells(t, 5, 18, 20), "AÇAÍ €              ");
    t.send(xterm::Esc);
    ASSERT_TRUE(ended_with(t, 0));
    EXPECT_EQ(file_bytes(path).substr(table.field_position(1, 1), 30), "A\xc7"
                                                                       "A\xcd \x80" +
                                                                           std::string(24, ' '));
}

} // namespace
} // namespace e2e
