/* minimal_frame: the yardstick of what the program's first frame costs at
 * the least. It does by hand the work the program does before its first key
 * wait and nothing more: the terminal in raw mode, the table's header and
 * its last page (15 records) read with pread, and the whole 25 x 80 frame
 * (alternate screen, colours, the records' text, the last row ending in
 * "minimal frame shown") sent in one write; then it waits for one key and
 * gives the terminal back.
 *
 * Built a second time as minimal_terminal_frame, with MINIMAL_READS_TERMINAL
 * defined: it first takes the character type from the environment and reads
 * the terminal's description through the system's terminal library, the
 * set-up every program that writes through terminfo pays, so that the two
 * together tell that set-up from the rest of the program's start. */
#define _DEFAULT_SOURCE 1
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>
#ifdef MINIMAL_READS_TERMINAL
#include <locale.h>
#include <term.h>
#endif

static char frame[16384];
static size_t used;

static void put(const char* s, size_t n) {
    if (used + n > sizeof frame) n = sizeof frame - used;
    memcpy(frame + used, s, n);
    used += n;
}

static void puts_(const char* s) { put(s, strlen(s)); }

int main(void) {
#ifdef MINIMAL_READS_TERMINAL
    setlocale(LC_CTYPE, "");
    int failure = 0;
    if (setupterm(NULL, 1, &failure) != 0 || tigetstr("cup") == NULL) return 1;
#endif
    struct termios found, raw;
    if (tcgetattr(0, &found) != 0) return 1;
    raw = found;
    cfmakeraw(&raw);
    tcsetattr(0, TCSADRAIN, &raw);

    const int fd = open("ITENS.dbf", O_RDONLY | O_CLOEXEC);
    unsigned char header[32];
    if (fd < 0 || pread(fd, header, sizeof header, 0) != (ssize_t)sizeof header) return 1;
    const unsigned records =
        header[4] | header[5] << 8 | header[6] << 16 | (unsigned)header[7] << 24;
    const unsigned header_len = header[8] | header[9] << 8,
                   record_len = header[10] | header[11] << 8;
    const unsigned page = records < 15 ? records : 15;
    static char last_page[15 * 4096];
    if (record_len > 4096) return 1;
    const ssize_t got = pread(fd, last_page, (size_t)page * record_len,
                              (off_t)header_len + (off_t)(records - page) * record_len);
    if (got < 0) return 1;

    char line[128];
    puts_("\033[?1049h\033[?25l\033[H\033[2J\033[30;47m");
    snprintf(line, sizeof line, "%-80s", "             Varneli altera coluna - minimal frame");
    put(line, 80);
    puts_("\033[2;1H\033[97;44m");
    snprintf(line, sizeof line, "%80s", "");
    put(line, 80);
    for (unsigned r = 0; r < page; ++r) {
        snprintf(line, sizeof line, "\033[%u;1H\033[37;40m", r + 6);
        puts_(line);
        const char* rec = last_page + (size_t)r * record_len;
        char text[81];
        for (unsigned c = 0; c < 80; ++c) {
            const char ch = c + 1 < record_len ? rec[c + 1] : ' ';
            text[c] = ch >= 0x20 && ch < 0x7F ? ch : ' ';
        }
        put(text, 80);
    }
    puts_("\033[25;1H\033[30;47m");
    snprintf(line, sizeof line, "%-79s", "                          minimal frame shown");
    put(line, 79);
    if (write(1, frame, used) != (ssize_t)used) return 1;

    char key;
    if (read(0, &key, 1) < 0) return 1;
    static const char back[] = "\033[0m\033[?25h\033[?1049l";
    if (write(1, back, sizeof back - 1) < 0) return 1;
    tcsetattr(0, TCSADRAIN, &found);
    close(fd);
    return 0;
}
