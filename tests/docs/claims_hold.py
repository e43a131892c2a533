#!/usr/bin/env python3
"""What the README, the building notes and the manual page claim, held
against what the build made. Prints every claim that does not hold; exit
code 0 when all hold.

    claims_hold.py pictures README.md GOLDEN_DIR PNG
        each screen picture of the README (a fenced block after
        "<!-- screen NAME -->" or "<!-- screen NAME rows A-B -->") is the
        characters of the golden file NAME.txt (those rows), the README
        shows the first frame and an open edit field, and PNG is what
        tools/screen_png.py draws from first_frame.txt
    claims_hold.py terminal-library BINARY DOC...
        the docs name the curses-family library the program loads, and none
        it does not load
    claims_hold.py package-depends DEB DOC...
        every "the package depends on ..." names exactly the packages of
        the package's Depends
    claims_hold.py exe-size EXE DOC...
        every "varneli.exe of about N KB" (or MB) is within a quarter of
        the program's size
"""
import os
import re
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tools"))
sys.dont_write_bytecode = True  # nothing of the tools' import left in the source tree


def read(path):
    return open(path, encoding="utf-8").read()


def golden_rows(golden_dir, name):
    text = read(os.path.join(golden_dir, name + ".txt"))
    rows = text.split("\n")[1:]
    return rows[:rows.index("colours")]


def pictures(readme_path, golden_dir, png_path):
    import screen_png
    problems = []
    readme = read(readme_path)
    shown = re.findall(r"<!-- screen (\w+)(?: rows (\d+)-(\d+))? -->\n```\n(.*?)```", readme, re.S)
    names = [s[0] for s in shown]
    if "first_frame" not in names:
        problems.append("README: no picture of the first frame (<!-- screen first_frame -->)")
    if not any(n.startswith("edit_") for n in names):
        problems.append("README: no picture of an open edit field (<!-- screen edit_... -->)")
    for name, first, last, block in shown:
        try:
            rows = golden_rows(golden_dir, name)
        except (OSError, ValueError):
            problems.append(f"README: picture {name} has no golden file")
            continue
        if first:
            rows = rows[int(first):int(last) + 1]
        lines = block.rstrip("\n").split("\n")
        for i, (want, got) in enumerate(zip(rows, lines)):
            if want != got:
                problems.append(f"README: picture {name}, line {i + 1} is\n  {got}\nwhere the golden file has\n  {want}")
        if len(rows) != len(lines):
            problems.append(f"README: picture {name} has {len(lines)} lines, the golden rows {len(rows)}")
    if os.path.basename(png_path) not in readme:
        problems.append(f"README: does not show {os.path.basename(png_path)}")
    drawn = screen_png.picture_png(os.path.join(golden_dir, "first_frame.txt"))
    if not os.path.exists(png_path) or open(png_path, "rb").read() != drawn:
        problems.append(f"{png_path} is not the picture of first_frame.txt: draw it again with\n"
                        f"  tools/screen_png.py tests/catalogue/golden/first_frame.txt doc/first-frame.png")
    return problems


def plain(doc):
    """A doc's words: roff escapes of a manual page taken out."""
    return re.sub(r"\\f[BIRP]|\\%|\\&", "", doc).replace("\\-", "-").replace("\\ ", " ")


def terminal_library(binary, docs):
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        subprocess.run(["readelf", "-d", binary], capture_output=True, text=True,
                                       check=True).stdout)
    loaded = {re.sub(r"\.so.*", "", n) for n in needed if re.match(r"lib(n?curses|tinfo)", n)}
    if not loaded:
        return [f"{binary} loads no terminal library: {needed}"]
    problems = []
    mention = re.compile(r"(?<![\w/-])(lib)?(ncursesw?|tinfo)(?![\w-])", re.I)
    for path in docs:
        text = plain(read(path))
        named = {("lib" + m.group(2)).lower() for m in mention.finditer(text)}
        for lib in sorted(named - loaded):
            problems.append(f"{path}: names {lib}, which the program does not load (it loads {sorted(loaded)})")
        for lib in sorted(loaded - named):
            problems.append(f"{path}: does not name {lib}, which the program loads")
    return problems


def package_depends(deb, docs):
    field = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                           check=True).stdout
    depends = {re.split(r"[\s(:]", d.strip())[0] for d in re.split(r"[,|]", field) if d.strip()}
    problems = []
    claims = 0
    for path in docs:
        for claim in re.findall(r"package depends on ((?:`[\w.+-]+`(?:,\s*|\s+and\s+)?)+)", read(path)):
            claims += 1
            said = set(re.findall(r"`([\w.+-]+)`", claim))
            if said != depends:
                problems.append(f"{path}: says the package depends on {sorted(said)}; its Depends: {field.strip()}")
    if claims == 0:
        problems.append("no doc says what the package depends on (\"the package depends on `...`\")")
    return problems


def exe_size(exe, docs):
    size = os.path.getsize(exe)
    problems = []
    claims = 0
    for path in docs:
        for number, unit in re.findall(r"varneli\.exe`? of (?:about|some) ([\d.]+) (KB|MB)", read(path)):
            claims += 1
            said = float(number) * (1000 if unit == "KB" else 1000 * 1000)
            if abs(said - size) > size / 4:
                problems.append(f"{path}: says varneli.exe is about {number} {unit}; it is {size} bytes")
    if claims == 0:
        problems.append("no doc gives the size of varneli.exe (\"varneli.exe of about N KB\")")
    return problems


def main():
    what, args = sys.argv[1], sys.argv[2:]
    if what == "pictures":
        problems = pictures(*args)
    elif what == "terminal-library":
        problems = terminal_library(args[0], args[1:])
    elif what == "package-depends":
        problems = package_depends(args[0], args[1:])
    elif what == "exe-size":
        problems = exe_size(args[0], args[1:])
    else:
        sys.exit(__doc__)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
