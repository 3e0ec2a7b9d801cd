#!/usr/bin/env python3
"""SIGINT, as Ctrl-C sends it, while a script's LISP expression runs for ever: the expression
is cancelled as the host cancels one ("; error: Function cancelled", lispCancelled to the
reactors), and the session goes on with the next line. A run that does not end after the
signal has failed; the wait is bounded only so that the test ends. And SIGINT while a
script on standard input waits for its next line: the read goes on, the request cancels
the next LISP expression, and the rest of the script runs.

Usage: interruptTest.py CADHOST
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

cadhost = os.path.realpath(sys.argv[1])

# name, the script's lines before the one that never ends, the endless line
cases = [
    ("an empty loop", [], "(while T)"),
    ("a loop with a body", [], '(while T (setq s (strcat "a" "b")))'),
    ("a loop around deep recursion",
     ["(defun deep (n) (if (> n 0) (deep (- n 1)) 0))"], "(while T (deep 40))"),
    ("a loop in a LISP command", ["(defun C:SPIN () (while T))"], "SPIN"),
]


def spinning(pid):
    """Whether the process comes to catch SIGINT and to have run half a second."""
    ticks = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            with open(f"/proc/{pid}/status") as file:
                caught = next(int(line.split()[1], 16) for line in file
                              if line.startswith("SigCgt:"))
            with open(f"/proc/{pid}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except (OSError, StopIteration):
            return False
        used = (int(fields[11]) + int(fields[12])) / ticks
        if caught & (1 << (signal.SIGINT - 1)) and used >= 0.5:
            return True
        time.sleep(0.05)
    return False


def run(name, before, endless):
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "endless.scr")
        with open(script, "w") as file:
            for line in before + [endless, '(princ "after")']:
                file.write(line + "\n")
        process = subprocess.Popen([cadhost, "--no-module", "--trace-messages", script],
                                   cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Its output waits in a buffer, so the signal goes once cadhost catches SIGINT and has
        # spent long enough on the processor that it can only be in the endless line.
        if not spinning(process.pid):
            process.kill()
            output, errors = process.communicate()
            return "cadhost did not catch SIGINT while the endless line ran: " + (output + errors).decode(errors="replace")
        process.send_signal(signal.SIGINT)
        try:
            rest, errors = process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            return "SIGINT did not stop the endless expression"
        output = rest
        text = output.decode(errors="replace")
        problems = []
        if process.returncode != 1:
            problems.append(f"exit status {process.returncode}, expected 1 (the line failed)")
        cancelled = text.find("; error: Function cancelled")
        if cancelled < 0:
            problems.append("no '; error: Function cancelled'")
        elif "Trace: lispCancelled()" not in text[:cancelled]:
            problems.append("the reactors did not hear lispCancelled before the message")
        if 'after"after"' not in text[cancelled:]:
            problems.append("the session did not go on with the next line")
        if problems:
            return "; ".join(problems) + "\n" + text + errors.decode(errors="replace")
        return None


def waiting_for_input(pid):
    """Whether the process catches SIGINT, has none pending, and sleeps, as it does waiting
    for a line, at each of five looks a tenth of a second apart."""
    asleep = 0
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and asleep < 5:
        try:
            with open(f"/proc/{pid}/status") as file:
                fields = dict(line.split(":", 1) for line in file if ":" in line)
        except OSError:
            return False
        bit = 1 << (signal.SIGINT - 1)
        caught = int(fields["SigCgt"].split()[0], 16) & bit
        pending = (int(fields["SigPnd"].split()[0], 16) | int(fields["ShdPnd"].split()[0], 16)) & bit
        asleep = asleep + 1 if caught and not pending and fields["State"].split()[0] == "S" else 0
        time.sleep(0.1)
    return asleep >= 5


def interrupt_a_waiting_read():
    process = subprocess.Popen([cadhost, "--no-module", "-"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    process.stdin.write(b"(setq a 1)\n")
    process.stdin.flush()
    if not waiting_for_input(process.pid):
        process.kill()
        process.communicate()
        return "cadhost never waited for its next line"
    process.send_signal(signal.SIGINT)
    # The rest is written once the signal has been taken and cadhost waits again (or has
    # gone), so that the signal cannot come with the data.
    waiting_for_input(process.pid)
    try:
        process.stdin.write(b'(princ "cancelled")\n(princ "after")\nLINE\n')
        process.stdin.close()
    except BrokenPipeError:
        pass  # cadhost has gone; what it wrote tells why
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return "cadhost did not end when its input did"
    text = process.stdout.read().decode(errors="replace")
    errors = process.stderr.read().decode(errors="replace")
    expected = ('Command: (setq a 1)\n1\nCommand: (princ "cancelled")\n'
                '; error: Function cancelled\nCommand: (princ "after")\nafter"after"\n'
                'Command: LINE\n')
    problems = []
    if text != expected:
        problems.append("the session did not read on after the signal")
    if process.returncode != 1 or errors != "cadhost: 1 failure: standard input:2\n":
        problems.append(f"exit status {process.returncode}, expected 1 for the cancelled line")
    if problems:
        return "; ".join(problems) + "\n" + text + errors
    return None


failures = 0
problem = interrupt_a_waiting_read()
if problem:
    print(f"FAIL SIGINT while a script on standard input waits: {problem}")
    failures += 1
else:
    print("ok   SIGINT while a script on standard input waits")
for name, before, endless in cases:
    problem = run(name, before, endless)
    if problem:
        print(f"FAIL {name}: {problem}")
        failures += 1
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)
