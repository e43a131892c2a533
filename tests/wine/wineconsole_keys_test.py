"""varneli.exe from the Windows download in wine's own console window
(wineconsole) on a virtual X display, the keys typed through the X keyboard
(xdotool, XTEST): the console gets them as a windowed console does, each
with its virtual key, scan code, enhanced-key flag and the keyboard's state,
where wine's console on a pseudo-terminal decodes them from a terminal's
bytes. The screen is read back from the window's pixels: the highlight is
the grid's one cell in its colour, so its place tells where the grid stands.

What differs from the pseudo-terminal bridge of the other wine tests: the
keys are X key events, so ESC comes with its character, Home, End and
Ctrl+PgUp come with their virtual keys, and nothing goes through a
terminal's escape sequences; the screen is wine's own window, so there is
no terminal whose cursor wine tracks (the bridge's row-off) and no larger
terminal is needed; the error stream is the console itself; and wineconsole
passes the program's exit code on.

The grid comes up on the last record, Ctrl+PgUp takes the highlight to the
first record, Right three times to the quantity, an edit of it accepted with
ENTER reaches the file as exactly the field's new bytes, the grid comes back
on the edited cell, and ESC ends with exit code 0.

    wineconsole_keys_test.py ZIP SAMPLE_MAKER WINE_TEMPLATE_PREFIX
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

HIGHLIGHT = (128, 0, 0)  # the grid's highlight on the console's palette
CELL_W, CELL_H = 8, 16   # wineconsole's default font cell
PATIENCE = 60.0
START_PATIENCE = 60.0  # wine starts slowly on a busy machine
START_TRIES = 3


def screenshot(display, window):
    """The window's pixels as (width, height, rows of (r, g, b))."""
    data = subprocess.run(["xwd", "-id", window, "-silent"], env=display, check=True,
                          capture_output=True).stdout
    head = struct.unpack(">25I", data[:100])
    header_size, width, height = head[0], head[4], head[5]
    byte_order, bits, line = head[7], head[11], head[12]
    if bits != 32:
        raise RuntimeError(f"a {bits}-bit picture")
    start = header_size + head[19] * 12
    fmt = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        values = struct.unpack_from(f"{fmt}{width}I", data, start + y * line)
        rows.append([(v >> 16 & 255, v >> 8 & 255, v & 255) for v in values])
    return width, height, rows


def highlight_cells(display, window):
    """The (row, first column, last column) of the highlight, or None."""
    _, _, rows = screenshot(display, window)
    spots = [(y, x) for y, row in enumerate(rows) for x, px in enumerate(row) if px == HIGHLIGHT]
    if not spots:
        return None
    ys = {y // CELL_H for y, _ in spots}
    if len(ys) != 1:
        return None
    xs = [x for _, x in spots]
    return ys.pop(), min(xs) // CELL_W, max(xs) // CELL_W


def wait_for(what, probe, patience=None):
    until = time.monotonic() + (patience or PATIENCE)
    while time.monotonic() < until:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out: {what}")


def field_offset(table, name):
    """Where the field `name` of record 1 lies in the file, and its width."""
    header_length, record_length = struct.unpack_from("<HH", table, 8)
    at, offset = 32, 1
    while table[at] != 0x0D:
        field = table[at:at + 11].split(b"\0")[0].decode()
        width = table[at + 16]
        if field == name:
            return header_length + offset, width
        offset += width
        at += 32
    raise KeyError(name)


def stop(procs, prefix):
    """Ends the processes, the X server with SIGTERM so that it removes its
    socket and lock, and wine's server of the prefix."""
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_console(app, prefix, log_path):
    """A virtual X display and varneli.exe in wine's console window on it, up
    to the grid: (Xvfb, wineconsole, environment, window, highlight), or None
    when wine did not get that far (it ends without a window when it cannot
    reach the display at its start), everything it started ended again."""
    # A display number of this start's own, never one a server used just
    # before (a server that has just gone can leave its number unreachable
    # for a while).
    number = next(n for n in range(100 + os.getpid() % 400, 1000)
                  if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs = [xvfb]
    # Wine's console shows the box characters only under a UTF-8 locale,
    # whatever the caller's locale is.
    display = {k: v for k, v in os.environ.items() if k != "LANGUAGE" and not k.startswith("LC_")}
    display.update(DISPLAY=f":{number}", WINEPREFIX=prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=", LANG="C.UTF-8")
    try:
        # Wine gives up on a display it cannot reach at once: the server
        # must take connections first.
        wait_for("the X display", lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=display,
                                                         capture_output=True).returncode == 0)
        with open(log_path, "wb") as log:
            console = subprocess.Popen(["wineconsole", "varneli.exe"], cwd=app, env=display,
                                       stdout=log, stderr=subprocess.STDOUT)
        procs.append(console)
        search = ["xdotool", "search", "--name", "varneli.exe"]
        window = wait_for("the console window", lambda: subprocess.run(
            search, env=display, capture_output=True, text=True).stdout.split()[:1], START_PATIENCE)[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=display, capture_output=True)
        last = wait_for("the grid", lambda: highlight_cells(display, window), START_PATIENCE)
        return xvfb, console, display, window, last
    except AssertionError as e:
        print(f"{e}; wineconsole exit status {procs[-1].poll() if len(procs) > 1 else None}")
        stop(procs, prefix)
        return None


def main():
    zip_path, maker, template = sys.argv[1:4]
    work = tempfile.mkdtemp()
    procs = []
    passed = failed = 0
    try:
        app = os.path.join(work, "app")
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(app)
        subprocess.run([maker, app], check=True)
        table_path = os.path.join(app, "ITENS.dbf")
        before = open(table_path, "rb").read()

        # A prefix of the test's own: the template's files linked, the
        # registry, which wine rewrites, copied.
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cp", "-al", template, prefix], check=True)
        for top, _, files in os.walk(prefix):
            for f in files:
                if f.endswith(".reg"):
                    p = os.path.join(top, f)
                    shutil.copyfile(p, p + ".new")
                    os.replace(p + ".new", p)

        session = None
        for attempt in range(START_TRIES):
            session = start_console(app, prefix, os.path.join(work, f"wineconsole-{attempt}.log"))
            if session:
                break
            print(f"wine's console window did not show the grid (start {attempt + 1} of {START_TRIES})")
        if session is None:
            raise AssertionError("the grid never came up in wine's console window")
        xvfb, console, display, window, last = session
        procs.extend([xvfb, console])

        def xdotool(*args):
            return subprocess.run(["xdotool", *args], env=display, capture_output=True, text=True)

        def check(what, condition, detail=""):
            nonlocal passed, failed
            if condition:
                passed += 1
                print(f"ok      {what}")
            else:
                failed += 1
                print(f"FAILED  {what} {detail}")

        def highlight_after(keys, what, test):
            for key in keys:
                xdotool("key", key)
            try:
                return wait_for(what, lambda: (lambda h: h if h and test(h) else None)(highlight_cells(display, window)))
            except AssertionError:
                return None

        check("the grid comes up with the highlight on a record", last is not None, str(last))
        first = highlight_after(["ctrl+Prior"], "the first record", lambda h: last and h[0] < last[0])
        check("Ctrl+PgUp takes the highlight to the first record", first is not None, str(first))
        moved = first
        for _ in range(3):
            moved = highlight_after(["Right"], "the next column", lambda h, m=moved: m and h[1] > m[1])
        check("Right three times takes it to the quantity column", moved is not None and first and moved[0] == first[0],
              str(moved))

        # A value one digit shorter than the field, so that ENTER accepts it
        # (typing into the last position would accept it by itself).
        offset, width = field_offset(before, "QTD")
        value = "7" * (width - 1)
        for key in ["Return", *value, "Return"]:
            xdotool("key", key)
        expected = before[:offset] + value.encode().rjust(width) + before[offset + width:]
        try:
            wait_for("the edit in the file", lambda: open(table_path, "rb").read() == expected)
            check("the edit of QTD reaches the file byte for byte", True)
        except AssertionError:
            after = open(table_path, "rb").read()
            changed = [i for i in range(min(len(after), len(before))) if after[i] != before[i]]
            check("the edit of QTD reaches the file byte for byte", False, f"changed bytes at {changed[:20]}")

        # Back in the grid (the highlight on the edited cell again) before ESC.
        back = highlight_after([], "the grid after the edit", lambda h: moved and h == moved)
        check("the grid comes back with the highlight on the edited cell", back is not None, str(back))
        xdotool("key", "Escape")
        try:
            code = console.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            code = None
        check("ESC ends the program with exit code 0", code == 0, f"exit code {code}")
    finally:
        stop(procs, os.path.join(work, "prefix"))
        shutil.rmtree(work, ignore_errors=True)
    print(f"wineconsole: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed == 6 else 1


if __name__ == "__main__":
    sys.exit(main())
