// The item grid on a real terminal: the built program in a pseudo-terminal
// read back through libvterm. The grid's box characters and colours as a
// 256-colour terminal shows them, every key the grid keeps as xterm sends
// it with its effect on the highlight and the status line, and ESC giving
// the terminal back with exit code 0.
#include "e2e/items_table.hpp"
#include "e2e/program_checks.hpp"
#include "e2e/pty_terminal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace e2e {
namespace {

constexpr int kBlack = 0, kRed = 4, kLightGrey = 7, kWhite = 15;

// The highlighted cell: its row and first column, or (-1, -1).
std::pair<int, int> highlighted(const PtyTerminal& t) {
    for (int r = 3; r <= 20; ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (t.cell(r, c).bg == kRed) return {r, c};
    return {-1, -1};
}

class Grid : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(find_program(bin_));
        write_items_table(dir_.path());
        Launch l;
        l.cwd = dir_.path();
        t_ = std::make_unique<PtyTerminal>(bin_, l);
        ASSERT_TRUE(shows(19, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"))
            << t_->screen_text() << t_->error_output();
    }

    // Waits until the highlight starts at (row, col) and the status line
    // reads `status`.
    bool shows(int row, int col, const std::string& status) {
        return t_->wait_until([&](const PtyTerminal& s) {
            return highlighted(s) == std::make_pair(row, col) && status_line(s) == status;
        });
    }

    std::string bin_;
    TempDir dir_;
    std::unique_ptr<PtyTerminal> t_;
};

TEST_F(Grid, BoxCharactersAndColoursAsA256ColourTerminalShowsThem) {
    const PtyTerminal& t = *t_;
    EXPECT_EQ(t.row_text(3),
              "         Codigo   Descricao              Preco        Qtd   Data                ");
    std::string heading_line = " ", footing_line = " ";
    for (int c = 1; c <= 78; ++c) {
        const bool under_separator = c == 16 || c == 39 || c == 52 || c == 58;
        heading_line += under_separator ? "╤" : "═";
        footing_line += under_separator ? "╧" : "═";
    }
    EXPECT_EQ(t.row_text(4), heading_line + " ");
    EXPECT_EQ(t.row_text(20), footing_line + " ");
    EXPECT_EQ(t.row_text(19),
              "             20 │ Lâmpada fluorescente │      30.00 │   6 │ 09/21/2024          ");
    EXPECT_EQ(t.row_text(5),
              "              6 │ Item de teste 6      │       9.00 │   6 │ 07/07/2024          ");

    // Black on light grey across the region, bright white on red on the
    // current cell only; the columns beside the region stay as cleared.
    for (int r = 3; r <= 20; ++r)
        for (int c = 0; c < 80; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const ShownCell cell = t.cell(r, c);
            const bool current = r == 19 && c >= 9 && c <= 14;
            const bool region = c >= 1 && c <= 78;
            EXPECT_EQ(cell.fg, current ? kWhite : region ? kBlack : kLightGrey);
            EXPECT_EQ(cell.bg, current ? kRed : region ? kLightGrey : kBlack);
            EXPECT_FALSE(cell.reverse);
        }
    EXPECT_FALSE(t.cursor_visible());
    t_->send(xterm::Esc);
    EXPECT_TRUE(ended_with(*t_, 0));
}

struct Step {
    std::string keys; // as xterm sends them
    int row, col;     // where the highlight then starts
    const char* status;
};

TEST_F(Grid, KeysAsXtermSendsThem) {
    const Step steps[] = {
        {std::string(xterm::Up), 18, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::Down), 19, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::Down), 19, 9, "Mod_1: 2 Mod_2: 1 Campo: COD"},
        {std::string(xterm::CtrlPgUp), 5, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::Up), 5, 9, "Mod_1: 1 Mod_2: 1 Campo: COD"},
        {std::string(xterm::PgDn), 15, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::CtrlPgDn), 19, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::PgUp), 9, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::PgUp), 5, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::PgUp), 5, 9, "Mod_1: 1 Mod_2: 1 Campo: COD"},
        {std::string(xterm::Right), 5, 18, "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
        {std::string(xterm::End), 5, 60, "Mod_1: 0 Mod_2: 5 Campo: DATA"},
        {std::string(xterm::Home), 5, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        {std::string(xterm::CtrlEnd), 5, 60, "Mod_1: 0 Mod_2: 5 Campo: DATA"},
        {std::string(xterm::CtrlHome), 5, 9, "Mod_1: 0 Mod_2: 1 Campo: COD"},
        // Two keys in one write: each sequence is one key.
        {std::string(xterm::Right) + std::string(xterm::Right), 5, 41,
         "Mod_1: 0 Mod_2: 3 Campo: PRECO"},
        {std::string(xterm::Left), 5, 18, "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
        // A key the grid passes on, then the pans (every column is in view,
        // so they only show as the idle call after a kept key).
        {"x", 5, 18, "Mod_1: 4 Mod_2: 2 Campo: DESCRICAO"},
        {std::string(xterm::CtrlRight), 5, 18, "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
        {"7", 5, 18, "Mod_1: 4 Mod_2: 2 Campo: DESCRICAO"},
        {std::string(xterm::CtrlLeft), 5, 18, "Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"},
    };
    for (const Step& s : steps) {
        t_->send(s.keys);
        ASSERT_TRUE(shows(s.row, s.col, s.status))
            << "after " << s.status << " wanted at " << s.row << "," << s.col << "\n"
            << t_->screen_text();
    }
    EXPECT_NE(t_->row_text(5).find("Item de teste 1 "), std::string::npos) << t_->row_text(5);

    t_->send(xterm::Esc);
    EXPECT_TRUE(ended_with(*t_, 0));
    EXPECT_FALSE(t_->screen_contains("Varneli")) << t_->screen_text();
    EXPECT_TRUE(t_->cursor_visible());
    EXPECT_EQ(t_->cell(0, 0).bg, kDefaultColor);
    EXPECT_EQ(t_->error_output(), "");
}

} // namespace
} // namespace e2e
