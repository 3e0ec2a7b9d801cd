#!/usr/bin/env python3
"""Runs CTest with a preset, its own output to a log, and prints one line for each test
program (a GoogleTest binary by its name, any other test by the area that starts its
name: session, boundary, module, ...) and then the whole output of every test that did not pass. Exits with
CTest's status.

Usage: scripts/ctest-summary.py PRESET BUILD_DIR [CTEST_ARGS...]
"""
import collections
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def area_of(name):
    """The area that starts a test's name (session_recall: session), or its GoogleTest
    suite (Korean/FrameMessages.Stored...: Korean/FrameMessages)."""
    return name.split(".", 1)[0] if "." in name else name.split("_", 1)[0]


def program_of(test):
    """The program a test belongs to: the GoogleTest binary that runs it, else the area of
    its name, as CONTRIBUTING names tests that are no GoogleTest case."""
    command = test.get("command", [])
    for place, argument in enumerate(command):
        if argument.startswith("--gtest_filter=") and place > 0:
            name = os.path.basename(command[place - 1])
            return name[:-4] if name.endswith(".exe") else name
    return area_of(test["name"])


def main():
    preset, build_dir, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
    testing = os.path.join(build_dir, "Testing")
    os.makedirs(testing, exist_ok=True)
    log_path = os.path.join(testing, "ctest.log")
    junit_path = os.path.abspath(os.path.join(testing, "ctest-results.xml"))
    if os.path.exists(junit_path):
        os.remove(junit_path)

    with open(log_path, "w") as log:
        status = subprocess.call(
            ["ctest", "--preset", preset, "--output-junit", junit_path] + extra,
            stdout=log, stderr=subprocess.STDOUT)
    if not os.path.exists(junit_path):
        # CTest stopped before running a test: its own words say why.
        with open(log_path) as log:
            sys.stdout.write(log.read())
        return status if status != 0 else 1

    listed = subprocess.run(["ctest", "--preset", preset, "--show-only=json-v1"] + extra,
                            capture_output=True, text=True)
    programs = {}
    if listed.returncode == 0:
        for test in json.loads(listed.stdout).get("tests", []):
            programs[test["name"]] = program_of(test)
            # The results spell a name's bytes that are no UTF-8 otherwise than the list;
            # such a case is found by its suite.
            programs.setdefault(area_of(test["name"]), program_of(test))

    counts = collections.OrderedDict()
    failed = []
    for case in ElementTree.parse(junit_path).getroot().iter("testcase"):
        name = case.get("name")
        program = programs.get(name) or programs.get(area_of(name)) or area_of(name)
        outcome = {"run": "passed", "fail": "failed", "disabled": "skipped",
                   "notrun": "skipped"}.get(case.get("status"), case.get("status"))
        if case.find("skipped") is not None:
            outcome = "skipped"
        if case.find("failure") is not None:
            outcome = "failed"
        counts.setdefault(program, collections.Counter())[outcome] += 1
        if outcome == "failed":
            failed.append((name, program, case.findtext("system-out") or ""))

    width = max((len(program) for program in counts), default=0)
    for program, outcomes in counts.items():
        parts = ["%d %s" % (outcomes[outcome], outcome)
                 for outcome in ("passed", "failed", "skipped") if outcomes[outcome]]
        mark = "FAIL" if outcomes["failed"] else "ok  "
        print("%s %-*s %s" % (mark, width, program, ", ".join(parts)))
    for name, program, output in failed:
        print("\n---- failed: %s (%s)" % (name, program))
        if not output:
            output = "(no output: the test's process ended before it wrote any)"
        sys.stdout.write(output if output.endswith("\n") else output + "\n")

    total = collections.Counter()
    for outcomes in counts.values():
        total.update(outcomes)
    print("\n%d tests in %d programs: %d passed, %d failed, %d skipped; CTest's output in %s"
          % (sum(total.values()), len(counts), total["passed"], total["failed"],
             total["skipped"], log_path))
    if status != 0 and not failed:
        # CTest failed without a failing test (a test it could not start, a timeout it
        # reports elsewhere): its own summary says what.
        with open(log_path) as log:
            lines = log.read().splitlines()
        print("\n".join(lines[-30:]))
    return status


if __name__ == "__main__":
    sys.exit(main())
