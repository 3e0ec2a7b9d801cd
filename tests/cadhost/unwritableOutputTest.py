#!/usr/bin/env python3
"""cadhost with an output that cannot be written: a full device, a closed standard output,
a pipe whose reader is gone while SIGPIPE is ignored, and a file past the limit on a file's
size (ulimit -f), whose signal must not end cadhost. Each run must say so on standard error
and end with status 1, where a session that can write ends with 0. The Windows build's
cadhost.exe runs under the emulator given (Wine), with the same outputs but the size limit,
which is the POSIX system's own.

Usage: unwritableOutputTest.py CADHOST EXAMPLES_DIR [EMULATOR...]
"""
import os
import resource
import signal
import subprocess
import sys
import tempfile

cadhost, examples, emulator = sys.argv[1], sys.argv[2], sys.argv[3:]
command = emulator + [cadhost, "--load-lisp", "startup.lsp", "demo.scr"]


def run(stdout, prepare=None):
    return subprocess.run(command, cwd=examples, stdout=stdout, stderr=subprocess.PIPE,
                          preexec_fn=prepare, timeout=60)


def ignore_sigpipe():
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)


def limit_file_size():
    # 1 KiB, as "ulimit -f 1" sets it; the demo's transcript is longer.
    resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))


def closed_pipe():
    reader, writer = os.pipe()
    os.close(reader)
    return writer


scratch = tempfile.TemporaryDirectory()
cases = [
    ("a full device", lambda: open("/dev/full", "wb"), None, "No space left on device"),
    ("a closed standard output", lambda: None, None, "standard output is closed"),
    ("a pipe without reader, SIGPIPE ignored", closed_pipe, ignore_sigpipe, "Broken pipe"),
]
if not emulator:
    cases.append(("a file past the size limit", lambda: open(f"{scratch.name}/out", "wb"),
                  limit_file_size, "File too large"))

failures = 0
ok = run(subprocess.DEVNULL)
if ok.returncode != 0:
    print(f"FAIL the demo itself ends with {ok.returncode}: {ok.stderr.decode()}")
    failures += 1
for name, make_output, prepare, reason in cases:
    output = make_output()
    if output is None:
        # Started with descriptor 1 closed.
        result = subprocess.run(["sh", "-c", 'exec "$0" "$@" >&-'] + command, cwd=examples,
                                stderr=subprocess.PIPE, timeout=60)
    else:
        result = run(output, prepare)
        if hasattr(output, "close"):
            output.close()
        else:
            os.close(output)
    said = result.stderr.decode()
    expected = f"cadhost: the output could not be written: {reason}"
    if result.returncode != 1 or expected not in said:
        print(f"FAIL {name}: status {result.returncode}, standard error: {said!r}")
        failures += 1
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)
