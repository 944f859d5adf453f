#!/usr/bin/env python3
"""Times CsvParser2::Parse against Python's csv module on the same file.

Writes a 20 MB CSV file with quoted fields, doubled quotes and quoted line
breaks (the same file every run), runs the C++ benchmark on it, parses it with
Python's csv module, and prints both times and their ratio.

Usage: tools/bench_csv.py [BENCH_BINARY]   (default: build/bench/lipstick_bench)
"""

import csv
import io
import json
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TARGET_BYTES = 20 * 1024 * 1024
WORDS = ["gold", "gems", "lipstick", "rose", "ruby", "coral", "nude", "berry", "plum", "level", "reward", "skin"]


def make_text(seed=11):
    rng = random.Random(seed)
    lines = ["id,name,kind,amount,limit,note,tags,price,flag,comment"]
    size = len(lines[0]) + 1
    row = 0
    while size < TARGET_BYTES:
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 6)))
        note = '"' + words.replace("o", '""o') + ', with a comma"' if rng.random() < 0.4 else words
        comment = '"first line\nsecond line, ' + rng.choice(WORDS) + '"' if rng.random() < 0.2 else ""
        fields = [str(row), rng.choice(WORDS), rng.choice(WORDS).upper(), str(rng.randint(0, 100000)),
                  f"{rng.randint(1, 99)}+" if rng.random() < 0.1 else str(rng.randint(1, 99)), note,
                  ";".join(f"{rng.choice(WORDS)},{rng.randint(1, 9)}" for _ in range(rng.randint(0, 3))),
                  f"{rng.random() * 100:.2f}", rng.choice(["true", "false"]), comment]
        line = ",".join(fields)
        lines.append(line)
        size += len(line.encode()) + 1
        row += 1
    return "\n".join(lines) + "\n"


def time_python(text, repeats=3):
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        rows = list(csv.reader(io.StringIO(text, newline="")))
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, len(rows)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench", "lipstick_bench")
    text = make_text()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "bench.csv")
        with open(path, "w", newline="") as f:
            f.write(text)
        size_mb = os.path.getsize(path) / (1024 * 1024)
        env = dict(os.environ, LIPSTICK_CSV_FILE=path)
        out = subprocess.run([binary, "--benchmark_filter=CsvParser2Parse", "--benchmark_format=json"],
                             env=env, check=True, capture_output=True, text=True).stdout
        result = json.loads(out)["benchmarks"][0]
        if result.get("error_occurred"):
            sys.exit("benchmark error: " + result.get("error_message", ""))
        cpp_seconds = result["real_time"] / 1000.0  # reported in milliseconds
        cpp_rows = int(result["rows"])
    python_seconds, python_rows = time_python(text)
    print(f"file: {size_mb:.1f} MB, {python_rows} rows (C++ counted {cpp_rows})")
    print(f"CsvParser2::Parse: {cpp_seconds * 1000:.1f} ms ({size_mb / cpp_seconds:.0f} MB/s)")
    print(f"Python csv.reader: {python_seconds * 1000:.1f} ms ({size_mb / python_seconds:.0f} MB/s)")
    print(f"CsvParser2 is {python_seconds / cpp_seconds:.1f} times as fast")


if __name__ == "__main__":
    main()
