/* bare_curses: the yardstick for the program's start-up. A plain ncursesw
 * program, in C and with nothing but the curses library, that puts a whole
 * 25 x 80 frame of text in several colours on the terminal, ends its last
 * row with "bare frame shown" and waits for one key. bench_browse starts it
 * and the program side by side in the same pseudo-terminal and compares the
 * time until the frame is on the terminal and the peak memory. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>

int main(void) {
    setlocale(LC_CTYPE, "");
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(1, COLOR_WHITE, COLOR_BLUE);
        init_pair(2, COLOR_YELLOW, COLOR_BLUE);
        init_pair(3, COLOR_WHITE, COLOR_RED);
        init_pair(4, COLOR_BLACK, COLOR_CYAN);
    }
    char line[81];
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 80; ++c) line[c] = (char)('A' + (r * 7 + c) % 26);
        line[80] = '\0';
        attrset(COLOR_PAIR(1 + r % 3) | (r % 2 ? A_BOLD : A_NORMAL));
        mvaddnstr(r, 0, line, 80);
    }
    attrset(COLOR_PAIR(4));
    /* The last row without its last cell, so that the screen never scrolls. */
    mvprintw(24, 0, "%-79s", "bare frame shown");
    refresh();
    getch();
    endwin();
    return 0;
}
