#!/usr/bin/env python3
"""A script line of many command names: each command runs once and is shown once at the
command prompt as it starts, so that the transcript grows with the line, not with its
square (a run that does not end within the bound has failed).

Usage: longLineTest.py CADHOST
"""
import os
import subprocess
import sys
import tempfile

cadhost = os.path.realpath(sys.argv[1])
words = 20000

# name, the words of the line, what each runs to print after its prompt line
cases = [
    ("one command again and again", ["REDRAW"] * words),
    ("commands in turn, blanks between them", ["REGEN", "REDRAW", "", "regen"] * (words // 4)),
]


def check(line_words):
    line = " ".join(line_words)
    names = [word for word in line_words if word]
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "long.scr")
        with open(script, "w") as file:
            file.write(line + "\n")
        try:
            result = subprocess.run([cadhost, "--no-module", script], cwd=work,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        except subprocess.TimeoutExpired:
            return "the line did not end"
    output = result.stdout.decode(errors="replace")
    if result.returncode != 0:
        return f"exit status {result.returncode}: {result.stderr.decode(errors='replace')}"
    prompts = [text for text in output.split("\n") if text.startswith("Command: ")]
    expected = ["Command: " + line] + ["Command: " + name for name in names[1:]]
    if prompts != expected:
        wrong = next(i for i, pair in enumerate(zip(prompts + [""] * len(expected), expected))
                     if pair[0] != pair[1])
        return (f"{len(prompts)} prompt lines for {len(names)} commands; line {wrong} is "
                f"{(prompts + [''])[min(wrong, len(prompts))][:80]!r}, expected "
                f"{expected[wrong][:80]!r}")
    regenerations = output.count("Regenerating model.\n")
    if regenerations != sum(name.upper() == "REGEN" for name in names):
        return f"{regenerations} regenerations for {sum(name.upper() == 'REGEN' for name in names)} REGEN"
    return None


failures = 0
for name, line_words in cases:
    problem = check(line_words)
    print(f"{'FAIL' if problem else 'ok  '} {name}{': ' + problem if problem else ''}")
    failures += bool(problem)
sys.exit(1 if failures else 0)
