#!/usr/bin/env python3
"""Runs the same cadhost sessions through the Linux build's cadhost and the Windows build's
cadhost.exe (under Wine) and compares what a user gets from each: the transcript's bytes,
standard error and the exit status.

    python3 scripts/differential-sessions.py [--linux build/default]
        [--windows build/windows-test] [--only REGEX] [--keep] [--verbose]

Both builds must be made first (presets default and windows-test). The sessions are those
that CTest registers with runSession.cmake in both builds, with the arguments each build
gives them, and the inputs of CASES below. Each runs in a fresh work folder of its own per
system, holding only its files. Standard error is compared with the folders of the two
builds' programs and modules named alike; nothing else is normalised. A session listed in
SYSTEM_DIFFERENCES may differ in what the list says only (a message of the system's own
loader, say); it is shown as such, not as a failure. The exit status is 1 when any session
differs otherwise.

Wine's environment is the build's own prefix, as the Windows tests use; a Wine server is
started for the run (wineserver -p) unless one runs, and stopped at the end if started here.
"""

import argparse
import difflib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CASES_DIR = os.path.join(ROOT, "tests", "session", "cases")
EXAMPLES_DIR = os.path.join(ROOT, "examples")
TIMEOUT = 120


def case_file(name):
    with open(os.path.join(CASES_DIR, name), "rb") as f:
        return f.read()


def example_file(name):
    with open(os.path.join(EXAMPLES_DIR, name), "rb") as f:
        return f.read()


# A session: its arguments (the script's name among them, relative to the work folder), the
# files of its work folder (name: bytes, or a module of the build: "module:SAMPLE.ARX"),
# and how standard input is given: None (an empty file), ("file", bytes) or ("pipe", bytes).
def session(args, files=None, stdin=None):
    return {"args": args, "files": files or {}, "stdin": stdin}


# Bytes of Korean (code page 949) and Japanese (932) texts, and texts in UTF-8.
HANGUL_UTF8 = "한글".encode("utf-8")
HANGUL_949 = "한글".encode("cp949")
KANA_UTF8 = "かな漢字".encode("utf-8")
KANA_932 = "かな漢字".encode("cp932")
HAN_936 = "汉字".encode("gbk")
LATIN_UTF8 = "café Ünïcödé".encode("utf-8")
LATIN_1252 = "café Ünïcödé €".encode("cp1252")

# A script that shows what the session keeps of each text and gives it back.
def texts_script(*texts):
    lines = [b'(setq a "' + t + b'")\n(strcat a "|" a)\n(strlen a)\n' for t in texts]
    return b"".join(lines) + b"(torvel)\n#pick 1\n"


ENCODING_SCRIPT = texts_script(HANGUL_UTF8, KANA_UTF8, LATIN_UTF8)

CASES = {}


def add(name, args, files=None, stdin=None):
    assert name not in CASES, name
    CASES[name] = session(args, files, stdin)


# Code pages and terminal encodings, valid and not, with texts of several scripts.
for code_page in ("949", "932", "1252", "936", "65001", "437", "20127", "28591", "1"):
    for encoding in ("UTF-8", "CP949", "EUC-KR", "SHIFT_JIS", "ISO-8859-1", "WINDOWS-1252",
                     "cp1252", "utf8", "NO-SUCH-ENCODING"):
        add(f"code_page_{code_page}_{encoding}",
            ["--code-page", code_page, "--encoding", encoding, "s.scr"],
            {"s.scr": ENCODING_SCRIPT})
for code_page, text in (("949", HANGUL_949), ("932", KANA_932), ("936", HAN_936),
                        ("1252", LATIN_1252), ("65001", HANGUL_UTF8)):
    add(f"raw_{code_page}", ["--raw", "--code-page", code_page, "s.scr"],
        {"s.scr": texts_script(text, b"\xff\xfe", b"\x81\x20", b"a\x80b")})
    add(f"native_{code_page}",
        ["--code-page", code_page, "--encoding", f"CP{code_page}", "s.scr"],
        {"s.scr": texts_script(text, b"\xff\xfe", b"\x81\x20", b"a\x80b")})
# Bytes that are no character of the terminal's encoding or of the code page: in a line,
# in a LISP file, and at the end of a line or file (a lead byte without its trail).
INVALID_TEXTS = (b"\xff", b"a\xc3", b"\xc3(", b"\xed\xa0\x80",
                 b"\xe2\x82", b"\x80", b"\xc0\xaf", b"\xa4", b"\x81\x7f", b"\xfe\xfe",
                 b"\x8e\xa1", b"\x82\xa0", b"\x81", b"\x8d\x90", b"\x9f")
for encoding in ("UTF-8", "CP949", "EUC-KR", "SHIFT_JIS", "WINDOWS-1252", "ISO-8859-1"):
    for code_page in ("949", "932", "1252"):
        add(f"invalid_{encoding}_{code_page}",
            ["--code-page", code_page, "--encoding", encoding, "--load-lisp", "bad.lsp",
             "s.scr"],
            {"s.scr": texts_script(*INVALID_TEXTS) + b"(load \"bad\")\n",
             "bad.lsp": b'(princ "\xff\xc3")\n(setq b "\x81")\n(princ "\xa4\xa1\x82")\n'})
add("invalid_raw", ["--raw", "--load-lisp", "bad.lsp", "s.scr"],
    {"s.scr": texts_script(*INVALID_TEXTS) + b"(load \"bad\")\n",
     "bad.lsp": b'(princ "\xff\xc3")\n(setq b "\x81")\n'})
# Characters that the code page has not: each becomes a question mark, with a message.
add("missing_in_code_page", ["--code-page", "1252", "s.scr"],
    {"s.scr": texts_script(HANGUL_UTF8, "é€…Œ".encode(), "ĀŁ ß".encode(), "😀".encode(),
                           "\u00a0\u00ad".encode())})
add("missing_in_949", ["s.scr"],
    {"s.scr": texts_script("é ñ ü".encode(), "😀".encode(), "\u20ac".encode(),
                           "\u00b7\u2015".encode(), "\uff5e\u301c".encode())})
add("missing_in_932", ["--code-page", "932", "s.scr"],
    {"s.scr": texts_script("\\ ~ ¥ ‾".encode(), "\uff5e\u301c\u2016\u2225".encode(),
                           "\u2212\uff0d".encode(), "①Ⅰ".encode())})
add("missing_in_terminal", ["--encoding", "ISO-8859-1", "s.scr"],
    {"s.scr": b'(setq a "\xe9")\n(sample-text)\n', "s2.scr": b""})
add("missing_in_terminal_sample", ["--encoding", "ISO-8859-1", "--module", "TORVEL.ARX",
                                   "--module", "SAMPLE.ARX", "s.scr"],
    {"s.scr": b'(sample-text)\n(setq a "\xe9")\n(torvel)\n#pick 1\n',
     "SAMPLE.ARX": "module:SAMPLE.ARX"})
# Line ends, zero bytes, long lines, empty scripts.
add("crlf", ["s.scr"], {"s.scr": b"(setq a 1)\r\n(+ a 1)\r\n\r\n; c\r\nLINE\r\n(torvel)\r\n#pick 1\r\n"})
add("cr_only", ["s.scr"], {"s.scr": b"(setq a 1)\r(+ a 1)\r(torvel)\r#cancel\r"})
add("crcrlf", ["s.scr"], {"s.scr": b"(setq a \"x\r\")\r\r\n(strlen a)\r\n"})
add("no_last_line_end", ["s.scr"], {"s.scr": b"(setq a 1)\n(+ a 2)"})
add("no_last_line_end_crlf", ["s.scr"], {"s.scr": b"(setq a 1)\r\n(+ a 2)\r"})
add("open_at_end", ["s.scr"], {"s.scr": b"(setq a \"x"})
add("nul_in_line", ["s.scr"],
    {"s.scr": b"(setq a \"a\x00b\")\n(strlen a)\nLI\x00NE\n\x00\n(princ \"\x00\")\n(torvel)\n#pick 1\n"})
add("ctrl_z_in_line", ["s.scr"], {"s.scr": b"(setq a \"\x1a\")\n\x1a\n(strlen a)\n"})
add("long_line", ["s.scr"],
    {"s.scr": b'(setq a "' + b"x" * 70000 + b'")\n(strlen a)\n(torvel)\n#pick 1\n'})
add("long_hangul_line", ["s.scr"],
    {"s.scr": b'(setq a "' + HANGUL_UTF8 * 20000 + b'")\n(strlen a)\n(torvel)\n#pick 1\n'})
add("long_command_line", ["s.scr"], {"s.scr": b"LINE " * 3000 + b"\n"})
add("empty_script", ["s.scr"], {"s.scr": b""})
add("blank_script", ["s.scr"], {"s.scr": b"\n\r\n  \n"})
add("bom_script", ["s.scr"], {"s.scr": b"\xef\xbb\xbf(setq a 1)\n"})
add("utf16_script", ["s.scr"], {"s.scr": "(setq a 1)\n".encode("utf-16")})
# Where the script comes from.
add("stdin_dash", ["-"], stdin=("file", b"(setq a 1)\n(+ a 1)\n(foo)\n"))
add("stdin_pipe", [], stdin=("pipe", b"(setq a 1)\n(+ a 1)\n(foo)\n(getstring)\n"))
add("stdin_dash_pipe", ["-"], stdin=("pipe", b"(setq a \"\xed\x95\x9c\")\n(foo)\n"))
add("stdin_empty", [], stdin=("pipe", b""))
add("stdin_crlf", [], stdin=("pipe", b"(setq a 1)\r\n(+ a 1)\r\n(getstring)\r\n"))
add("stdin_no_line_end", ["-"], stdin=("pipe", b"(+ 1 2)"))
add("missing_script", ["nope.scr"])
add("missing_script_in_folder", ["nofolder/nope.scr"])
add("folder_script", ["sub"], {"sub/x": b""})
add("folder_script_slash", ["sub/"], {"sub/x": b""})
add("dot_script", ["."])
add("two_scripts", ["a.scr", "b.scr"], {"a.scr": b"", "b.scr": b""})
# The command line.
for name, args in (
        ("bad_option", ["--no-such-option"]),
        ("bad_short_option", ["-z"]),
        ("option_without_value", ["--module"]),
        ("short_option_without_value", ["-m"]),
        ("empty_value", ["--module="]),
        ("empty_encoding", ["--encoding="]),
        ("value_for_flag", ["--raw=1"]),
        ("value_for_help", ["--help=x"]),
        ("ambiguous_option", ["--no"]),
        ("abbreviated_option", ["--cod", "932", "s.scr"]),
        ("code_page_zero", ["--code-page", "0"]),
        ("code_page_word", ["--code-page", "abc"]),
        ("code_page_big", ["--code-page", "65536"]),
        ("code_page_negative", ["--code-page", "-1"]),
        ("code_page_trailing", ["--code-page", "949x"]),
        ("code_page_unknown", ["--code-page", "12345", "s.scr"]),
        ("code_page_unknown_raw", ["--raw", "--code-page", "12345", "s.scr"]),
        ("encoding_unknown", ["--encoding", "KLINGON", "s.scr"]),
        ("encoding_unknown_raw", ["--raw", "--encoding", "KLINGON", "s.scr"]),
        ("no_module_and_module", ["--no-module", "--module", "X.ARX"]),
        ("no_module", ["--no-module", "s.scr"]),
        ("version", ["--version"]),
        ("option_after_script", ["s.scr", "--raw"]),
        ("double_dash", ["--", "s.scr"]),
        ("dash_dash_script", ["--", "-x.scr"]),
):
    add(name, args, {"s.scr": b"(setq a \"\xed\x95\x9c\")\n(arx)\n"})
# LISP input at the end of the script.
add("getstring_at_end", ["s.scr"], {"s.scr": b"(getstring)"})
add("getstring_at_end_newline", ["s.scr"], {"s.scr": b"(getstring \"Name: \")\n"})
add("getstring_cr_at_end", ["s.scr"], {"s.scr": b"(getstring T \"Name: \")\n"})
add("getstring_answers", ["s.scr"],
    {"s.scr": b'(getstring "A: ")\nword\n(getstring T "B: ")\ntwo words\r\n(getstring)\n\n'
              b'(getstring "C: ")\n\xed\x95\x9c\xea\xb8\x80\n'})
add("getstring_invalid", ["s.scr"],
    {"s.scr": b'(getstring "A: ")\n\xff\xfe\n(getstring)\n'})
add("open_at_end_of_input", ["s.scr"], {"s.scr": b"OPEN\n"})
add("switch_at_end_of_input", ["s.scr"], {"s.scr": b"NEW\nSWITCH\n"})
add("open_names", ["s.scr"],
    {"s.scr": b"OPEN a.dwg\nOPEN \xed\x95\x9c.dwg\nDRAWINGS\nSWITCH A.DWG\nOPEN\n^C\nSWITCH\n"
              b"nope\nCLOSE\nCLOSE\nCLOSE\n(+ 1 2)\nLINE\nNEW\n"})
# Picker answers of every kind.
PICKER_SETUP = (b"(setq a 1)\n(setq b \"\xed\x95\x9c\")\nLINE\n(strcat \"x\" \"y\")\n"
                b"(setq c \"a\\\"b\")\n")
for name, answer in (
        ("pick_first", b"#pick 1"), ("pick_last", b"#pick 5"), ("pick_past", b"#pick 6"),
        ("pick_zero", b"#pick 0"), ("pick_negative", b"#pick -1"),
        ("pick_big", b"#pick 99999999999999999999"), ("pick_plus", b"#pick +2"),
        ("pick_spaces", b"#pick   2  "), ("pick_tab", b"#pick\t2"), ("pick_word", b"#pick x"),
        ("pick_nothing", b"#pick"), ("pick_empty_text", b'#pick ""'),
        ("pick_text", b'#pick "(setq a 1)"'), ("pick_text_hangul", b'#pick "(setq b \\"\xed\x95\x9c\\")"'),
        ("pick_text_escaped", b'#pick "(setq c \\"a\\\\\\"b\\")"'),
        ("pick_text_missing", b'#pick "nope"'), ("pick_text_open", b'#pick "open'),
        ("pick_text_trailing", b'#pick "LINE" x'), ("pick_text_invalid", b'#pick "\xff"'),
        ("pick_cancel", b"#cancel"), ("pick_cancel_word", b"#cancel now"),
        ("pick_cancel_case", b"#CANCEL"), ("pick_case", b"#PICK 1"),
        ("pick_unknown", b"#choose 1"), ("pick_command", b"LINE"),
        ("pick_crlf", b"#pick 2\r"), ("pick_nul", b"#pick 2\x00"),
        ("pick_comment_first", b"; comment\n\n#pick 3"), ("pick_at_end", b""),
):
    add(name, ["--load-lisp", "to.lsp", "s.scr"],
        {"s.scr": PICKER_SETUP + b"(torvel)\n" + answer + b"\nTO\n#pick 1\n",
         "to.lsp": case_file("to.lsp")})
add("pick_over_long", ["s.scr"],
    {"s.scr": b'(setq a "' + b"y" * 1100 + b'")\n(torvel)\n#pick 1\n(torvel)\n#pick "(setq a \\"'
              + b"y" * 1100 + b'\\")"\n'})
# Files that load refuses or fails on.
add("load_files", ["s.scr"],
    {"s.scr": b'(load "nope")\n(load "nope.lsp")\n(load "sub")\n(load "sub/")\n(load ".")\n'
              b'(load "")\n(load "nope" "failed")\n(load "empty")\n(load "crlf")\n'
              b'(load "bom")\n(load "noend")\n(load "sub/in")\n'
              b'(load "\xed\x95\x9c")\n(load "open")\n(load 5)\n(load)\n',
     "sub/in.lsp": b"(setq in 1)\n", "empty.lsp": b"", "crlf.lsp": b"(setq a 1)\r\n(+ a 1)\r\n",
     "bom.lsp": b"\xef\xbb\xbf(setq a 1)\n", "noend.lsp": b"(setq z 3)",
     "bad.lsp": b"(setq q 1)\n", "\xed\x95\x9c.lsp": b"(princ \"k\")\n",
     "open.lsp": b"(setq a \"never\n"})
add("load_system_names", ["s.scr"],
    {"s.scr": b'(load "NUL")\n(load "nul")\n(load "CON")\n(load "bad.LSP")\n(load "BAD")\n'
              b'(load "sub\\\\in")\n(arxload "sub\\\\SAMPLE")\n',
     "bad.lsp": b"(setq q 1)\n", "sub/in.lsp": b"(setq in 1)\n",
     "sub/SAMPLE.ARX": "module:SAMPLE.ARX"})
add("utf8_past_unicode", ["s.scr"],
    {"s.scr": texts_script(b"\xf4\x90\x80\x80", b"\xf8\x88\x80\x80\x80")})
add("load_lisp_options", ["--load-lisp", "nope.lsp", "--load-lisp", "sub", "--load-lisp",
                          "ok.lsp", "--load-lisp", "broken.lsp", "s.scr"],
    {"s.scr": b"NEW\n(+ 1 2)\n", "sub/x": b"", "ok.lsp": b"(setq ok 1)\n",
     "broken.lsp": case_file("broken.lsp")})
# Modules: missing, no library, no application, a plain file, in other cases.
add("arxload_files", ["s.scr"],
    {"s.scr": b'(arxload "NOPE.ARX")\n(arxload "nope")\n(arxload "BAD.ARX")\n'
              b'(arxload "bad")\n(arxload "PLAIN.ARX")\n(arxload "plain.arx")\n'
              b'(arxload "TEXT.ARX")\n(arxload "EMPTY.ARX")\n(arxload "sub")\n'
              b'(arxload "sub/")\n(arxload ".")\n(arxload "")\n(arxload "nope" "f")\n'
              b'(arxload "sample")\n(arxload "SAMPLE")\n(arxload "Sample.Arx")\n(arx)\n'
              b'(arxunload "SAMPLE")\n(arxunload "sample.arx")\n(arxunload "nope")\n'
              b'(arxunload "torvel")\n(arx)\n(arxload "torvel.arx")\n(arx)\n'
              b'(arxload "sub/NOPE.ARX")\n(arxload "\xed\x95\x9c.ARX")\n',
     "BAD.ARX": case_file("BAD.ARX"), "PLAIN.ARX": "module:PLAIN.ARX",
     "SAMPLE.ARX": "module:SAMPLE.ARX", "TEXT.ARX": b"just text\n", "EMPTY.ARX": b"",
     "sub/x": b""})
add("module_options", ["--module", "nope", "--module", "BAD.ARX", "--module", "sample",
                       "--module", "torvel", "--module", "PLAIN.ARX", "--module", "sub",
                       "--module", "TEXT.ARX", "s.scr"],
    {"s.scr": b"(arx)\n", "BAD.ARX": case_file("BAD.ARX"), "PLAIN.ARX": "module:PLAIN.ARX",
     "SAMPLE.ARX": "module:SAMPLE.ARX", "TEXT.ARX": b"just text\n", "sub/x": b""})
add("module_lower_case_file", ["--module", "SAMPLE.ARX", "s.scr"],
    {"s.scr": b"(arx)\n(arxunload \"SAMPLE.ARX\")\n", "sample.arx": "module:SAMPLE.ARX"})
add("module_twice", ["--module", "TORVEL.ARX", "--module", "torvel", "s.scr"],
    {"s.scr": b"(arx)\n"})
# Failures listed on standard error: more than ten, start-up ones, typed ahead.
add("many_failures", ["--load-lisp", "nope.lsp", "--module", "NOPE.ARX", "s.scr"],
    {"s.scr": b"(foo)\n" * 12 + b"NOSUCH\nLINE NOSUCH\n"})
add("failures_stdin", ["--load-lisp", "nope.lsp"], stdin=("pipe", b"(foo)\n(bar)\n"))
add("interrupt_script", ["s.scr"], {"s.scr": b"OPEN\n^C\n(+ 1 2)\n^C\n"})
add("commands_of_every_kind", ["--load-lisp", "commands.lsp", "s.scr"],
    {"s.scr": b"HELP\nDRAWINGS\nSAVE\nQSAVE\nCONFIG\nREGEN\nREDRAW\nZOOM E\nERASE\nMOVE\n"
              b"CIRCLE\n!a\n!(+ 1 2)\n!\n!nope\n(arx)\nEND\n(+ 1 1)\n",
     "commands.lsp": example_file("commands.lsp")})
add("trace_failures", ["--trace-messages", "--module", "NOPE.ARX", "--module", "BAD.ARX",
                        "--module", "SAMPLE.ARX", "s.scr"],
    {"s.scr": b'(arxload "PLAIN.ARX")\n(arxunload "SAMPLE.ARX")\nNEW\nCLOSE\nCLOSE\nQUIT\n',
     "BAD.ARX": case_file("BAD.ARX"), "PLAIN.ARX": "module:PLAIN.ARX",
     "SAMPLE.ARX": "module:SAMPLE.ARX"})
add("stdin_long_line", [], stdin=("pipe", b'(setq a "' + b"z" * 100000 + b'")\n(strlen a)\n'))
add("stdin_getstring_answers", ["-"],
    stdin=("pipe", b'(getstring "A: ")\nword\n(getstring T)\ntwo words\n(getstring)'))
add("stdin_picker", ["--load-lisp", "to.lsp"],
    stdin=("pipe", PICKER_SETUP + b"(torvel)\n#pick 2\nTO\n#pick \"LINE\"\n(torvel)\n"),
    files={"to.lsp": case_file("to.lsp")})
add("lisp_file_bytes", ["--load-lisp", "a.lsp", "s.scr"],
    {"s.scr": b'(load "b")\n!x\n!y\n', "a.lsp": b'(setq x "a\x00b")\r\n(princ x)',
     "b.lsp": b'(setq y "\xed\x95\x9c\r\n\xea\xb8\x80")\n(strlen y)\n'})
add("lisp_file_cp949", ["--encoding", "CP949", "--load-lisp", "a.lsp", "s.scr"],
    {"s.scr": b'!x\n(strlen x)\n', "a.lsp": b'(setq x "' + HANGUL_949 + b'\x80")\n(setq x "'
     + HANGUL_949 + b'")\n'})
add("raw_picker_bytes", ["--raw", "s.scr"],
    {"s.scr": b'(setq a "\xff\x80\xc9\xa1")\n(torvel)\n#pick "(setq a \\"\xff\x80\xc9\xa1\\")"\n'})
add("quit_then_more", ["s.scr"], {"s.scr": b"QUIT\n(+ 1 1)\n"})

# Differences that are the systems' own: the sessions whose names match, a regular
# expression that each differing line of standard output or error must match, and why.
SYSTEM_DIFFERENCES = [
    (r"SHIFT_JIS", r"", "Windows has no Shift_JIS of JIS X 0208 alone (0x5C the yen sign, "
     "0x7E the overline, none of 932's extensions); cadhost.exe reads it as code page 932"),
    (r"^load_system_names$", r"", "Windows' file names: NUL and CON are devices, names are "
     "found in any case, and a backslash separates folders"),
]


def system_difference(name):
    for names, lines, why in SYSTEM_DIFFERENCES:
        if re.search(names, name):
            return lines, why
    return None


class Build:
    def __init__(self, name, folder, program, emulator):
        self.name = name
        self.folder = os.path.abspath(folder)
        self.program = os.path.join(self.folder, "bin", program)
        self.modules = os.path.join(self.folder, "tests", "session", "modules")
        self.emulator = emulator

    def registered(self):
        """The sessions that CTest runs through runSession.cmake, by name."""
        shown = subprocess.run(["ctest", "--test-dir", self.folder, "--show-only=json-v1"],
                               check=True, capture_output=True, text=True).stdout
        sessions = {}
        for test in json.loads(shown)["tests"]:
            command = test.get("command") or []
            if not command or not command[-1].endswith("runSession.cmake"):
                continue
            values = {}
            for word in command:
                m = re.match(r"-D([A-Z_]+)=(.*)", word, re.S)
                if m:
                    values[m.group(1)] = m.group(2)
            sessions[test["name"]] = values
        return sessions

    def run(self, work, args, stdin):
        command = self.emulator + [self.program] + args
        stdin_mode = subprocess.DEVNULL
        data = None
        if stdin is not None:
            kind, data = stdin
            if kind == "file":
                path = os.path.join(work, "..", os.path.basename(work) + ".stdin")
                with open(path, "wb") as f:
                    f.write(data)
                stdin_mode = open(path, "rb")
                data = None
            else:
                stdin_mode = None
        try:
            given = {"input": data} if data is not None else {"stdin": stdin_mode}
            done = subprocess.run(command, cwd=work, capture_output=True, timeout=TIMEOUT,
                                  **given)
            return done.stdout, done.stderr, done.returncode
        except subprocess.TimeoutExpired as expired:
            return expired.stdout or b"", (expired.stderr or b"") + b"<timed out>", None
        finally:
            if hasattr(stdin_mode, "close"):
                stdin_mode.close()

    def names(self):
        """The forms in which this build's own folders show in messages."""
        forms = [self.folder]
        if self.emulator:
            forms += ["Z:" + self.folder.replace("/", "\\"), "Z:" + self.folder]
        return forms


def normalised(text, build):
    for form in build.names():
        text = text.replace(form.encode(), b"<build>")
    # The folders of programs and modules under the build folder, whichever separators.
    return re.sub(rb"<build>[\\/]", b"<build>/", text)


def fill(work, files, build):
    for name, content in files.items():
        path = os.path.join(work, os.fsdecode(name) if isinstance(name, bytes) else name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, str) and content.startswith("link:"):
            os.symlink(content[len("link:"):], path)
        elif isinstance(content, str) and content.startswith("module:"):
            shutil.copyfile(os.path.join(build.modules, content[len("module:"):]), path)
        else:
            with open(path, "wb") as f:
                f.write(content)


def show_difference(label, left, right, out):
    a = left.decode("utf-8", "backslashreplace").splitlines(keepends=True)
    b = right.decode("utf-8", "backslashreplace").splitlines(keepends=True)
    lines = list(difflib.unified_diff(a, b, f"linux {label}", f"windows {label}", n=1))
    shown = "".join(line if line.endswith("\n") else line + "\\ (no line end)\n"
                    for line in lines[:60])
    if len(lines) > 60:
        shown += f"[... {len(lines) - 60} more lines]\n"
    out.append(shown)


def excused(name, left, right):
    known = system_difference(name)
    if known is None:
        return False
    pattern = known[0].encode()
    a = left.splitlines()
    b = right.splitlines()
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            continue
        for line in a[i1:i2] + b[j1:j2]:
            if not re.search(pattern, line):
                return False
    return True


def compare(name, results, builds):
    (lo, le, ls), (wo, we, ws) = results
    le, we = normalised(le, builds[0]), normalised(we, builds[1])
    lo, wo = normalised(lo, builds[0]), normalised(wo, builds[1])
    report = []
    known = True
    if ls != ws:
        report.append(f"exit status: linux {ls}, windows {ws}\n")
        known = False
    for label, left, right in (("stdout", lo, wo), ("stderr", le, we)):
        if left != right:
            show_difference(label, left, right, report)
            known = known and excused(name, left, right)
    return report, known


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--windows", default=os.path.join(ROOT, "build", "windows-test"))
    parser.add_argument("--only", default="", help="the sessions whose name matches")
    parser.add_argument("--keep", action="store_true", help="keep the work folders")
    parser.add_argument("--verbose", action="store_true", help="show the sessions that agree")
    options = parser.parse_args()

    windows = os.path.abspath(options.windows)
    env_wine = ["env", f"WINEPREFIX={windows}/wine", "WINEDEBUG=-all",
                "WINEDLLOVERRIDES=mscoree,mshtml=", "wine"]
    builds = (Build("linux", options.linux, "cadhost", []),
              Build("windows", windows, "cadhost.exe", env_wine))
    for build in builds:
        if not os.path.exists(build.program):
            sys.exit(f"{build.program} is not built")
    os.environ.update(WINEPREFIX=f"{windows}/wine", WINEDEBUG="-all",
                      WINEDLLOVERRIDES="mscoree,mshtml=")
    os.makedirs(os.environ["WINEPREFIX"], exist_ok=True)
    server_started = subprocess.run(["wineserver", "-p"], stdin=subprocess.DEVNULL).returncode == 0
    subprocess.run(["wine", "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    sessions = []
    registered = [build.registered() for build in builds]
    for test in sorted(set(registered[0]) & set(registered[1])):
        per_build = []
        for values in (registered[0][test], registered[1][test]):
            if values.get("GENERATOR"):
                break
            args = [a for a in values.get("ARGS", "").split(";") if a]
            copies = {}
            for c in filter(None, values.get("COPY", "").split(";")):
                copies[os.path.basename(c)] = (("link:" + os.readlink(c)) if os.path.islink(c)
                                               else open(c, "rb").read())
            stdin = None
            if values.get("STDIN") == "ON":
                stdin = ("file", open(values["SCRIPT"], "rb").read())
            elif values.get("SCRIPT"):
                args.append(values["SCRIPT"])
            per_build.append(session(args, copies, stdin))
        if len(per_build) == 2:
            sessions.append((test, per_build))
    for name, case in CASES.items():
        sessions.append((name, [case, case]))
    sessions = [s for s in sessions if re.search(options.only, s[0])]

    top = tempfile.mkdtemp(prefix="cadhost-differential-")
    differing = []
    excused_count = 0
    try:
        for name, per_build in sessions:
            results = []
            for build, case in zip(builds, per_build):
                work = os.path.join(top, name, build.name)
                os.makedirs(work)
                fill(work, case["files"], build)
                results.append(build.run(work, case["args"], case["stdin"]))
            report, known = compare(name, results, builds)
            if not report:
                if options.verbose:
                    print(f"same      {name}")
                continue
            if known:
                excused_count += 1
                print(f"system's  {name}: {system_difference(name)[1]}")
            else:
                differing.append(name)
                print(f"DIFFERENT {name}  {' '.join(per_build[0]['args'])}")
            for part in report:
                print("    " + part.replace("\n", "\n    ").rstrip())
    finally:
        if options.keep:
            print(f"work folders kept in {top}")
        else:
            shutil.rmtree(top, ignore_errors=True)
        if server_started:
            subprocess.run(["wineserver", "-k"])
    print(f"{len(sessions)} sessions: {len(sessions) - len(differing) - excused_count} the same,"
          f" {excused_count} differing as the systems do, {len(differing)} different")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
