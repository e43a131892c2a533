/* echo_bytes: the yardstick of a key's answer. In raw mode, it answers
 * every key but 'x' with the bytes of the file it was given, in one write,
 * and ends at 'x'. bench_browse gives it the bytes the program sent for a
 * Down and compares the time from the key to its answer on the terminal. */
#define _DEFAULT_SOURCE 1
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    static char answer[65536];
    FILE* f = fopen(argv[1], "rb");
    if (f == NULL) return 1;
    const size_t n = fread(answer, 1, sizeof answer, f);
    fclose(f);
    struct termios found, raw;
    if (tcgetattr(0, &found) != 0) return 1;
    raw = found;
    cfmakeraw(&raw);
    tcsetattr(0, TCSADRAIN, &raw);
    static const char ready[] = "\033[25;1Hecho ready";
    if (write(1, ready, sizeof ready - 1) < 0) return 1;
    char buf[64];
    for (;;) {
        const ssize_t got = read(0, buf, sizeof buf);
        if (got <= 0) break;
        if (buf[0] == 'x') break;
        if (write(1, answer, n) != (ssize_t)n) return 1;
    }
    tcsetattr(0, TCSADRAIN, &found);
    return 0;
}
