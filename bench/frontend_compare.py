#!/usr/bin/env python3
"""Runs `narvoc check` beside `tcc -c` and `gcc -fsyntax-only` on programs of the same shape.

frontend_compare.py [--build DIR] [--lines N] [--big-lines N] [--runs R]

Prints wall-clock time (best of R runs) and peak memory of each tool on the N-line program
(default 100000), narvoc's ratios to tcc and gcc, narvoc's peak memory on the big program
(default 1000000 lines), narvoc start-up (an empty file) and the in-process second check of a
3,000-line program. Run by hand; not part of the tests.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def measure(command, runs):
    """Best wall-clock seconds and largest peak resident set (bytes) of `command` over `runs` runs."""
    best = None
    peak = 0
    for _ in range(runs):
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit("failed (%d): %s\n%s" % (process.returncode, " ".join(command), process.stderr.read().decode()))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss * 1024)
    return best, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--big-lines", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "frontend_bench")
    narvoc = os.path.join(args.build, "narvoc", "narvoc")

    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "program")
        os.mkdir(program)
        subprocess.run([bench, "--write", program, str(args.lines)], check=True)
        source = os.path.join(program, "program.nc")
        c_source = os.path.join(program, "program.c")
        results = {
            "narvoc check": measure([narvoc, "check", source], args.runs),
            "tcc -c": measure(["tcc", "-c", c_source, "-o", os.path.join(work, "program.o")], args.runs),
            "gcc -fsyntax-only": measure(["gcc", "-fsyntax-only", c_source], args.runs),
        }
        print("%d-line program" % args.lines)
        for name, (seconds, peak) in results.items():
            print("  %-18s %9.1f ms  %8.1f MB peak" % (name, seconds * 1e3, peak / 1e6))
        narvoc_time = results["narvoc check"][0]
        print("  narvoc / tcc       %9.2f" % (narvoc_time / results["tcc -c"][0]))
        print("  narvoc / gcc       %9.2f" % (narvoc_time / results["gcc -fsyntax-only"][0]))

        big = os.path.join(work, "big")
        os.mkdir(big)
        subprocess.run([bench, "--write", big, str(args.big_lines)], check=True)
        seconds, peak = measure([narvoc, "check", os.path.join(big, "program.nc")], 1)
        print("%d-line program: narvoc check %.1f ms, %.1f MB peak" % (args.big_lines, seconds * 1e3, peak / 1e6))

        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        empty_source = os.path.join(empty, "empty.nc")
        open(empty_source, "w").close()
        seconds, peak = measure([narvoc, "check", empty_source], max(args.runs, 10))
        print("start-up (empty file): %.1f ms, %.1f MB peak" % (seconds * 1e3, peak / 1e6))

    subprocess.run([bench, "--recheck", "3000"], check=True)


if __name__ == "__main__":
    main()
