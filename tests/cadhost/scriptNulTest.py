#!/usr/bin/env python3
"""A NUL byte in a line of a script: the line is shown with the NUL as ^@, said to be left
out, and runs in no part (the module hears nothing of it, where a C string would have cut
it at the NUL); the session goes on, and its exit status is 1 with the line listed. The
Windows build's cadhost.exe runs under the emulator given (Wine).

Usage: scriptNulTest.py CADHOST EXAMPLES_DIR [EMULATOR...]
"""
import shutil
import subprocess
import sys
import tempfile

cadhost, examples, emulator = sys.argv[1], sys.argv[2], sys.argv[3:]
LEFT_OUT = b"The line holds a NUL byte, shown as ^@, which no line may hold; the line is left out."

# name, the script's lines, lines that the transcript shows in this order, the texts of the
# module's history after them (the most recent first), the script's lines that failed.
cases = [
    ("a LISP line", [b'(princ "a\0b")', b'(princ "c")'],
     [b'Command: (princ "a^@b")', LEFT_OUT, b'Command: (princ "c")', b'c"c"'],
     [b'(princ "c")'], [1]),
    ("a command's name", [b"LI\0NE", b"CIRCLE"],
     [b"Command: LI^@NE", LEFT_OUT, b"Command: CIRCLE"], [b"CIRCLE"], [1]),
    ("a NUL at the end of a line", [b'(princ "a")\0'],
     [b'Command: (princ "a")^@', LEFT_OUT], [], [1]),
    ("a line of an expression left open", [b'(strcat "x"', b'"a\0b"', b'"y")'],
     [b'Command: (strcat "x"', b'(_> "a^@b"', LEFT_OUT, b'(_> "y")', b'"xy"'],
     [b'(strcat "x"'], [2]),
]

failures = 0
with tempfile.TemporaryDirectory() as work:
    for name in ("startup.lsp", "ZUV_DCL.CFG"):
        shutil.copy(f"{examples}/{name}", work)
    for name, lines, shown, history, failed in cases:
        script = b"".join(line + b"\n" for line in lines) + b"(torvel)\n#cancel\n"
        # Not "nul.scr": on Windows that names the device NUL, whatever its extension.
        with open(f"{work}/script.scr", "wb") as file:
            file.write(script)
        result = subprocess.run(emulator + [cadhost, "--encoding", "UTF-8", "--load-lisp",
                                            "startup.lsp", "script.scr"],
                                cwd=work, capture_output=True, timeout=60)
        out = result.stdout.replace(b"\r\n", b"\n").split(b"\n")
        problems = []
        at = 0
        for line in shown:
            try:
                at = out.index(line, at) + 1
            except ValueError:
                problems.append(f"no line {line!r} (in order)")
        listing = [line[6:] for line in out if line.startswith(b"   ") and line[3:4].isdigit()]
        if listing != history:
            problems.append(f"the module's history is {listing!r}, expected {history!r}")
        if b"\0" in result.stdout:
            problems.append("the transcript holds a NUL byte")
        places = ", ".join(f"script.scr:{n}" for n in failed)
        count = "1 failure" if len(failed) == 1 else f"{len(failed)} failures"
        if result.returncode != 1 or f"cadhost: {count}: {places}" not in result.stderr.decode():
            problems.append(f"status {result.returncode}, standard error "
                            f"{result.stderr.decode()!r}")
        if problems:
            failures += 1
            print(f"FAIL {name}: " + "; ".join(problems))
            print(result.stdout.decode(errors="replace"))
        else:
            print(f"ok   {name}")
sys.exit(1 if failures else 0)
