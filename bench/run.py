#!/usr/bin/env python3
"""Benchmark of grammar-typing on a scripted session of about a million keystrokes.

Run from the project root:  python3 bench/run.py
Needs: cmake and a C++ compiler, valgrind. Writes bench/results.md and prints the same table.

The session: every built-in category in input mode '2' (romaji, then English), every row typed
as shown except one wrong character every twenty keystrokes, 'y' between passes, passes repeated
until about one million keystrokes, 'n' at the end. A keystroke is one byte of the session: a
letter, a blank or an Enter.
"""
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
KEYS = "0123456789abcdefgh"
FILES = ["00_subject", "01_pronoun", "16_gerund", "03_comparison", "04_infinitive", "05_time",
         "06_concession", "07_condition", "08_predicate", "09_relative", "10_result", "11_purpose",
         "12_object", "13_special", "14_complement", "15_participle", "16_gerund", "17_negation"]
TARGET_KEYSTROKES = 1_000_000


def catalogue():
    """Romaji and English rows of each category, read from the catalogue source."""
    rows = []
    for name in FILES:
        with open(os.path.join(ROOT, "src/corpus/catalogue", name + ".inc"), encoding="utf-8") as f:
            texts = re.findall(r'u8"([^"]*)"', f.read())
        rows.append([(texts[k + 1], texts[k + 2]) for k in range(0, len(texts), 3)])
    return rows


def session():
    """The scripted input and the number of keystrokes in it."""
    cats = catalogue()
    out = []
    keystrokes = 0

    def typed(text):
        nonlocal keystrokes
        for ch in text:
            keystrokes += 1
            if keystrokes % 20 == 0 and ch != " ":
                out.append("#" if ch != "#" else "%")  # a wrong character first
                keystrokes += 1
            out.append(ch)
        out.append("\n")
        keystrokes += 1

    first = True
    while keystrokes < TARGET_KEYSTROKES:
        for key, rows in zip(KEYS, cats):
            if not first:
                out.append("y\n")
                keystrokes += 2
            first = False
            out.append(f"2\n{key}\nx\n")
            keystrokes += 6
            for romaji, english in rows:
                typed(romaji)
                typed(english)
            if keystrokes >= TARGET_KEYSTROKES:
                break
    out.append("n\n")
    data = "".join(out).encode("ascii")
    assert len(data) == keystrokes + 2
    return data, len(data)


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DGRAMMAR_TYPING_TESTS=OFF", "-DGRAMMAR_TYPING_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2)],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(BUILD, "grammar-typing"), os.path.join(BUILD, "bench", "empty-program")


def timed(command, input_path):
    """Wall time of the best of three runs, and the peak resident memory of the children."""
    best = None
    for _ in range(3):
        with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
            start = time.perf_counter()
            subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
            elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def peak_rss_kib(command, input_path):
    code = ("import resource,subprocess,sys,os\n"
            "with open(sys.argv[1],'rb') as i, open(os.devnull,'wb') as o:\n"
            "    subprocess.run(sys.argv[2:],stdin=i,stdout=o,check=True)\n"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    out = subprocess.run([sys.executable, "-c", code, input_path] + command,
                         capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def valgrind(tool_args, command, input_path, tmp):
    log = os.path.join(tmp, "valgrind.log")
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        subprocess.run(["valgrind", "--log-file=" + log] + tool_args + command,
                       stdin=stdin, stdout=stdout, check=True)
    with open(log, encoding="utf-8", errors="replace") as f:
        return f.read()


def instructions(command, input_path, tmp):
    out = os.path.join(tmp, "callgrind.out")
    text = valgrind(["--tool=callgrind", "--callgrind-out-file=" + out], command, input_path, tmp)
    match = re.search(r"Collected : (\d+)", text)
    return int(match.group(1))


def allocations(command, input_path, tmp):
    text = valgrind(["--tool=memcheck"], command, input_path, tmp)
    match = re.search(r"total heap usage: ([\d,]+) allocs", text)
    return int(match.group(1).replace(",", ""))


def writes(command, input_path, tmp):
    text = valgrind(["--tool=none", "--trace-syscalls=yes"], command, input_path, tmp)
    return len(re.findall(r"sys_write\b", text))


def main():
    program, empty = build()
    data, keystrokes = session()
    with tempfile.TemporaryDirectory() as tmp:
        full = os.path.join(tmp, "session")
        nothing = os.path.join(tmp, "empty-session")
        with open(full, "wb") as f:
            f.write(data)
        open(nothing, "wb").close()

        run_s = timed([program], full)
        cat_s = timed(["cat", full], full)
        program_instr = instructions([program], full, tmp)
        startup_instr = instructions([program], nothing, tmp)
        empty_instr = instructions([empty], nothing, tmp)
        program_allocs = allocations([program], full, tmp)
        empty_allocs = allocations([empty], nothing, tmp)
        rss = peak_rss_kib([program], full)
        empty_rss = peak_rss_kib([empty], nothing)
        write_calls = writes([program], full, tmp)

    per_key = (program_instr - startup_instr) / keystrokes
    rows = [
        ("Keystrokes in the session", f"{keystrokes:,}", "one byte of input each"),
        ("Keystrokes per second", f"{keystrokes / run_s:,.0f}", f"cat: {keystrokes / cat_s:,.0f}"),
        ("Instructions per keystroke", f"{per_key:.1f}", "goal: at most 60"),
        ("Start-up instructions (empty session)", f"{startup_instr:,}",
         f"empty program: {empty_instr:,} ({startup_instr / empty_instr:.2f}x; goal under 1.5x)"),
        ("Heap allocations", f"{program_allocs}", f"empty program: {empty_allocs}"),
        ("Peak resident memory", f"{rss:,} KiB", f"empty program: {empty_rss:,} KiB"),
        ("Write calls per keystroke", f"{write_calls / keystrokes:.4f}",
         f"{write_calls:,} writes in all"),
    ]
    lines = ["| Measure | grammar-typing | Baseline |", "|---|---|---|"]
    lines += [f"| {a} | {b} | {c} |" for a, b, c in rows]
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(ROOT, "bench", "results.md"), "w", encoding="utf-8") as f:
        f.write("# Benchmark results\n\nMade by `python3 bench/run.py` "
                f"({os.uname().machine}, {time.strftime('%Y-%m-%d')}).\n\n{table}\n")


if __name__ == "__main__":
    main()
