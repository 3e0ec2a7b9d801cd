#!/usr/bin/env python3
"""The picker's table of filters at the edges of fzf's syntax, from fzf itself.

For each filter below, asks `fzf --filter` which of the texts below it keeps, and writes the
texts and the table of those answers that platform/QamAppDlg/tests/pickerFilterSyntaxTest.cpp
holds between its "fzf-texts" and "fzf-cases" markers. Without an option it compares that table with fzf's
answers and fails on a difference; with --write it rewrites the table. The unit test reads
only the table, so it runs where fzf is not installed. Needs fzf 0.38 (Debian's); without
fzf it exits with 77, which CTest counts as skipped.

Usage: tests/picker/fzfSyntaxCases.py [--write]
"""
import pathlib
import shutil
import subprocess
import sys

TEXTS = ["v2", "v 2", "v2x", "xv2", "a$b", "a|b", "LINE", " line ", "CIRCLE", "^up", "x!y",
         "it's", "ZOOM", "(setq a 1)"]

FILTERS = [
    # each operator alone, and operators with no term after them
    "!", "'", "^", "$", "|", "!'", "!^", "!$", "^$", "'$", "!^$", "$$", "| |",
    # each operator with a term
    "v2", "'v2", "^v", "2$", "^v2$", "!v2", "!^v", "!2$", "!^v2$", "$b", "a$", "|b", "a|",
    "^line", "line$", "^line$", "!!y",
    # combined
    "!'v2", "'v2$", "!'v2$", "'^v", "^'v", "!'^v", "'$b", "!v2 !zoom", "LINE | zoom",
    "line | circle", "| line", "line |", "line | | circle", "line | ! circle",
    "'line | ^zo", "!line | circle", "v2 | zoom 2",
]

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEST = ROOT / "platform/QamAppDlg/tests/pickerFilterSyntaxTest.cpp"


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table():
    fed = "".join(text + "\n" for text in TEXTS)
    rows = []
    for query in FILTERS:
        kept = subprocess.run(["fzf", "--filter", query], input=fed, capture_output=True,
                              text=True).stdout.splitlines()
        matched = [text for text in TEXTS if text in kept]  # in the texts' order
        rows.append("    {%s, {%s}},\n" % (literal(query), ", ".join(map(literal, matched))))
    return "".join(rows)


def main():
    if shutil.which("fzf") is None:
        print("fzf is not installed", file=sys.stderr)
        return 77  # skipped
    source = TEST.read_text()
    texts = "".join("    %s,\n" % literal(text) for text in TEXTS)
    written = source
    for name, wanted in (("fzf-texts", texts), ("fzf-cases", table())):
        head, rest = written.split("    // %s begin\n" % name, 1)
        _, tail = rest.split("    // %s end\n" % name, 1)
        written = "%s    // %s begin\n%s    // %s end\n%s" % (head, name, wanted, name, tail)
    if sys.argv[1:] == ["--write"]:
        TEST.write_text(written)
        return 0
    if written != source:
        print("the table differs from fzf's answers; --write rewrites it", file=sys.stderr)
        return 1
    print("the table is fzf's")
    return 0

if __name__ == "__main__":
    sys.exit(main())
