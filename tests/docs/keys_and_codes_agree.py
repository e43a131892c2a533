#!/usr/bin/env python3
"""The README and the manual page tell the operator the same keys and exit
codes. Reads the README's "Keys" and "Exit codes" sections and the page's
KEYS and EXIT STATUS sections, and compares, per key context (the grid, the
edit field, an error alert, any key wait), the keys each names, and, per
exit code, the signals named beside it. Prints every difference; exit code
0 when there is none.

    keys_and_codes_agree.py README.md doc/varneli.1.in
"""
import re
import sys

CONTEXTS = ["In the grid", "In the edit field", "In an error alert", "At any key wait"]
KEY = re.compile(r"(?<![\w+])(?:(?:Ctrl|Alt|Shift)\+)?(?:PgUp|PgDn|Up|Down|Left|Right|Home|End|ENTER|ESC|"
                 r"Backspace|Del|Ins|Tab)\b|(?<![\w+])(?:Ctrl|Alt)\+[A-Z]\b")
SIGNAL = re.compile(r"\bSIG[A-Z]+\b")


def plain_roff(text):
    """The words of a man page: requests dropped, their arguments kept."""
    out = []
    for line in text.splitlines():
        if line.startswith('.\\"'):
            continue
        if line.startswith("."):
            parts = line.split(None, 1)
            line = parts[1] if len(parts) > 1 else ""
            if parts[0] == ".SS":
                line = "\n@@ " + line.strip('"')
            elif parts[0] == ".SH":
                line = "\n@@@ " + line.strip('"')
            elif parts[0] == ".TP":
                line = "TP"  # an entry starts
        line = re.sub(r"\\f[BIRP]", "", line).replace("\\-", "-").replace("\\~", " ")
        line = re.sub(r"\\\(\w\w", "", line)
        out.append(line)
    return "\n".join(out)


def markdown_section(text, title):
    m = re.search(r"^## " + re.escape(title) + r"\s*$(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not m:
        sys.exit("README: no section '## %s'" % title)
    return m.group(1)


def roff_section(text, title):
    m = re.search(r"^@@@ " + re.escape(title) + r"\s*$(.*?)(?=^@@@ |\Z)", text, re.M | re.S)
    if not m:
        sys.exit("manual page: no section '.SH %s'" % title)
    return m.group(1)


def readme_keys(section):
    """Paragraphs that begin with a context's name, e.g. "In the grid:"."""
    keys = {}
    for para in re.split(r"\n\s*\n", section):
        for ctx in CONTEXTS:
            if para.strip().startswith(ctx + ":"):
                keys[ctx] = set(KEY.findall(para[len(ctx) + 1:]))
    return keys


def manual_keys(section):
    keys = {}
    for part in section.split("\n@@ ")[1:]:
        title, _, body = part.partition("\n")
        if title.strip() in CONTEXTS:
            keys[title.strip()] = set(KEY.findall(body))
    return keys


def readme_codes(section):
    codes = {}
    for item in re.split(r"^- ", section, flags=re.M)[1:]:
        m = re.match(r"(\d+)\b", item)
        if m:
            codes[int(m.group(1))] = set(SIGNAL.findall(item))
    return codes


def manual_codes(section):
    codes = {}
    for entry in re.split(r"^TP$", section, flags=re.M)[1:]:
        lines = [l for l in entry.strip().splitlines()]
        if lines and re.fullmatch(r"\d+", lines[0].strip()):
            codes[int(lines[0])] = set(SIGNAL.findall("\n".join(lines[1:])))
    return codes


def compare(what, a, b, problems):
    for name in sorted(set(a) | set(b), key=str):
        if name not in a:
            problems.append("%s %s: only in the manual page" % (what, name))
        elif name not in b:
            problems.append("%s %s: only in the README" % (what, name))
        elif a[name] != b[name]:
            problems.append("%s %s: README only %s, manual page only %s"
                            % (what, name, sorted(a[name] - b[name]), sorted(b[name] - a[name])))


def main():
    readme = open(sys.argv[1], encoding="utf-8").read()
    page = plain_roff(open(sys.argv[2], encoding="utf-8").read())
    problems = []
    rk, mk = readme_keys(markdown_section(readme, "Keys")), manual_keys(roff_section(page, "KEYS"))
    for ctx in CONTEXTS:
        if ctx not in rk or ctx not in mk:
            problems.append("keys '%s': README %s, manual page %s"
                            % (ctx, "has it" if ctx in rk else "lacks it", "has it" if ctx in mk else "lacks it"))
    compare("keys", rk, mk, problems)
    rc, mc = readme_codes(markdown_section(readme, "Exit codes")), manual_codes(roff_section(page, "EXIT STATUS"))
    if not rc or not mc:
        problems.append("exit codes: none found (README %d, manual page %d)" % (len(rc), len(mc)))
    compare("exit code", rc, mc, problems)
    for p in problems:
        print(p)
    print("keys: %s; exit codes: %s" % ({c: len(k) for c, k in mk.items()}, sorted(mc)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
