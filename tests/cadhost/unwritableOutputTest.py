#!/usr/bin/env python3
"""cadhost with an output that cannot be written: a full device, a closed standard output
and a pipe whose reader is gone while SIGPIPE is ignored. Each run must say so on standard
error and end with a non-zero status, where a session that can write ends with 0. The
Windows build's cadhost.exe runs under the emulator given (Wine), with the same outputs.

Usage: unwritableOutputTest.py CADHOST EXAMPLES_DIR [EMULATOR...]
"""
import os
import signal
import subprocess
import sys

cadhost, examples, emulator = sys.argv[1], sys.argv[2], sys.argv[3:]
command = emulator + [cadhost, "--load-lisp", "startup.lsp", "demo.scr"]


def run(stdout, ignore_sigpipe=False):
    def prepare():
        if ignore_sigpipe:
            signal.signal(signal.SIGPIPE, signal.SIG_IGN)

    return subprocess.run(command, cwd=examples, stdout=stdout, stderr=subprocess.PIPE,
                          preexec_fn=prepare, timeout=60)


def closed_pipe():
    reader, writer = os.pipe()
    os.close(reader)
    return writer


cases = [
    ("a full device", lambda: open("/dev/full", "wb"), False, "No space left on device"),
    ("a closed standard output", lambda: None, False, "standard output is closed"),
    ("a pipe without reader, SIGPIPE ignored", closed_pipe, True, "Broken pipe"),
]

failures = 0
ok = run(subprocess.DEVNULL)
if ok.returncode != 0:
    print(f"FAIL the demo itself ends with {ok.returncode}: {ok.stderr.decode()}")
    failures += 1
for name, make_output, ignore, reason in cases:
    output = make_output()
    if output is None:
        # Started with descriptor 1 closed.
        result = subprocess.run(["sh", "-c", 'exec "$0" "$@" >&-'] + command, cwd=examples,
                                stderr=subprocess.PIPE, timeout=60)
    else:
        result = run(output, ignore)
        if hasattr(output, "close"):
            output.close()
        else:
            os.close(output)
    said = result.stderr.decode()
    expected = f"cadhost: the output could not be written: {reason}"
    if result.returncode == 0 or expected not in said:
        print(f"FAIL {name}: status {result.returncode}, standard error: {said!r}")
        failures += 1
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)
