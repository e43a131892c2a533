/* bare_curses_scroll: the yardstick for the bytes of a scroll. A plain
 * ncursesw program that shows one frame, and on a key the next: the frames
 * are the program's own screen before and after a scroll, read back from the
 * terminal by bench_browse (a file of 25 rows of UTF-8 text, then 25 rows of
 * two hex digits a cell, foreground and background in the runtime's
 * numbering, or "--" for the terminal's own). curses finds the shifted rows
 * itself (idlok) and brings the terminal from one frame to the other as it
 * will, which is what bench_browse counts. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { kRows = 25, kCols = 80 };

struct Frame {
    wchar_t text[kRows][kCols + 1];
    int fg[kRows][kCols], bg[kRows][kCols];
};

/* The runtime's colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, ...)
 * in the terminal's order (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...). */
static int terminal_colour(int c) {
    static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return c < 0 ? -1 : order[c & 7] + (c & 8);
}

static int hex(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

static int read_frame(const char* path, struct Frame* f) {
    FILE* in = fopen(path, "r");
    if (in == NULL) return 0;
    char line[1024];
    for (int r = 0; r < kRows; ++r) {
        if (fgets(line, sizeof line, in) == NULL) return 0;
        line[strcspn(line, "\n")] = '\0';
        size_t n = mbstowcs(f->text[r], line, kCols);
        if (n == (size_t)-1) return 0;
        for (; n < kCols; ++n) f->text[r][n] = L' ';
        f->text[r][kCols] = L'\0';
    }
    for (int r = 0; r < kRows; ++r) {
        if (fgets(line, sizeof line, in) == NULL || strlen(line) < 4 * kCols) return 0;
        for (int c = 0; c < kCols; ++c) {
            const char* p = line + 4 * c;
            f->fg[r][c] = p[0] == '-' ? -1 : hex(p[0]) * 16 + hex(p[1]);
            f->bg[r][c] = p[2] == '-' ? -1 : hex(p[2]) * 16 + hex(p[3]);
        }
    }
    fclose(in);
    return 1;
}

/* A colour pair for each (foreground, background) met, made as it is met. */
static short pair_of(int fg, int bg) {
    static int made[18][18];
    static short next = 1;
    int* p = &made[fg + 1][bg + 1];
    if (*p == 0) {
        init_pair(next, (short)terminal_colour(fg), (short)terminal_colour(bg));
        *p = next++;
    }
    return (short)*p;
}

static void draw(const struct Frame* f) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            /* The bottom-right cell is left out, so that the screen never scrolls. */
            if (r == kRows - 1 && c == kCols - 1) continue;
            cchar_t cell;
            wchar_t ch[2] = {f->text[r][c], L'\0'};
            setcchar(&cell, ch, A_NORMAL, pair_of(f->fg[r][c], f->bg[r][c]), NULL);
            mvadd_wch(r, c, &cell);
        }
}

int main(int argc, char** argv) {
    setlocale(LC_CTYPE, "");
    static struct Frame before, after;
    if (argc != 3 || !read_frame(argv[1], &before) || !read_frame(argv[2], &after)) {
        fprintf(stderr,
                "usage: bare_curses_scroll BEFORE AFTER (frames as bench_browse writes them)\n");
        return 2;
    }
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    idlok(stdscr, TRUE);
    curs_set(0);
    start_color();
    use_default_colors();
    draw(&before);
    refresh();
    getch();
    draw(&after);
    refresh();
    getch();
    endwin();
    return 0;
}
