#!/usr/bin/env python3
"""Benchmark of grammar-typing on a scripted session of about a million keystrokes.

Run from the project root:  python3 bench/run.py [--update]
Needs: cmake and a C++ compiler, valgrind. Prints the table of results and writes it to
build-bench/results.md; with --update, to the committed bench/results.md instead, for a change
whose figures the repository should show.

The session: every built-in category in input mode '2' (romaji, then English), every row typed
as shown except one wrong character every twenty keystrokes, 'y' between passes, passes repeated
until about one million keystrokes, 'n' at the end. A keystroke is one byte of the session: a
letter, a blank or an Enter. Then the learner's record of a year of daily practice, read by
--progress and --review.
"""
import argparse
import datetime
import fcntl
import os
import random
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
KEYS = "0123456789abcdefgh"
TARGET_KEYSTROKES = 1_000_000


def category_files():
    """The catalogue file of each built-in category in key order, as src/corpus/catalogue.cpp
    has them: its sentence lists (`constexpr Triple subject[] = { #include ".../00_subject.inc"`)
    and the `catalogue` table that names one list per category."""
    with open(os.path.join(ROOT, "src/corpus/catalogue.cpp"), encoding="utf-8") as f:
        source = f.read()
    files = dict(re.findall(r'constexpr Triple (\w+)\[\] = \{\s*#include "([^"]+)"', source))
    table = re.search(r"constexpr Category catalogue\[[^]]*\] = \{(.*?)\};", source, re.S).group(1)
    names = re.findall(r"\{(\w+)\}", table)
    assert len(names) == len(KEYS), "the catalogue table has one list per category key"
    return [os.path.join(ROOT, "src", files[name]) for name in names]


def catalogue_rows(path):
    """Romaji and English rows of one catalogue file."""
    with open(path, encoding="utf-8") as f:
        texts = re.findall(r'u8"([^"]*)"', f.read())
    return [(texts[k + 1], texts[k + 2]) for k in range(0, len(texts), 3)]


def catalogue():
    """Romaji and English rows of each category, read from the catalogue source."""
    return [catalogue_rows(path) for path in category_files()]


def catalogue_sentences():
    """The Japanese and English of each category's sentences, for the record's lines."""
    out = []
    for path in category_files():
        with open(path, encoding="utf-8") as f:
            texts = re.findall(r'u8"([^"]*)"', f.read())
        out.append([(texts[k], texts[k + 2]) for k in range(0, len(texts), 3)])
    return out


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


MISSES = 1_000_000

# Guards against a pathological cost, never targets: instructions a keystroke typed a line at a
# time, and a key pressed in live practice, which also echoes it and reads the clock.
LINE_GUARD = 1_000
LIVE_GUARD = 5_000


def miss_session():
    """A session of MISSES wrong characters typed on lines of 80 against the first English row of
    key b, then that row typed as shown: the output is written when its buffer fills or a read
    waits, never once per miss."""
    english = catalogue()[KEYS.index("b")][0][1]
    line = "#" * 80 + "\n"
    lines = line * (MISSES // 80) + "#" * (MISSES % 80) + "\n"
    return f"1\nb\nx\n{lines}{english}\n".encode("ascii")


LIVE_KEYS = 5_000
# The retry prompt drops the keys typed within 300 ms of its showing: its answer waits longer.
RETRY_PAUSE = 0.4


def live_session():
    """Keys for live practice, one press each, as (key, pause before it): mode 2 over key b, every
    row typed as shown with one wrong key every twenty, 'y' between passes, 'n' at the end. Every
    key makes the program write (the row line drawn again, a prompt's answer), so each can be
    waited for."""
    rows = catalogue()[KEYS.index("b")]
    keys = []
    count = 0
    while len(keys) < LIVE_KEYS:
        keys += [("y", RETRY_PAUSE)] if keys else []
        keys += [("2", 0), ("b", 0), ("x", 0)]
        for romaji, english in rows:
            for text in (romaji, english):
                for ch in text:
                    count += 1
                    if count % 20 == 0 and ch != " ":
                        keys.append(("#", 0))
                    keys.append((ch, 0))
    return keys + [("n", RETRY_PAUSE)]


def drive_live(command, keys, data_home):
    """Runs the command with --live on a pseudo-terminal of its own, 80 columns by 24 lines that
    take the ANSI control sequences (TERM=xterm), and presses the keys one at a time, each once the
    program has answered the one before."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    # Symbols bound at start, in both sessions alike: otherwise the first call of each library
    # function in the session of keys pays for its lookup, which the session of no key never does.
    # Live practice keeps the learner's record: in a folder of the benchmark's own, as a learner's
    # would be kept, never in the home.
    env = dict(os.environ, LD_BIND_NOW="1", TERM="xterm", XDG_DATA_HOME=data_home)
    child = subprocess.Popen(command + ["--live"], stdin=slave, stdout=slave,
                             stderr=subprocess.DEVNULL, start_new_session=True, env=env)
    os.close(slave)

    def answered(seconds=30):
        ready, _, _ = select.select([master], [], [], seconds)
        if not ready:
            raise RuntimeError("the program gave no answer to a key")
        while ready:
            try:
                os.read(master, 65536)
            except OSError:
                return
            ready, _, _ = select.select([master], [], [], 0.002)

    answered()  # the first prompt
    for k, (key, pause) in enumerate(keys):
        time.sleep(pause)
        os.write(master, key.encode("ascii"))
        if k + 1 < len(keys) or child.poll() is None:
            answered()
    child.wait(timeout=60)
    os.close(master)
    if child.returncode != 0:
        raise subprocess.CalledProcessError(child.returncode, command)


def live_measures(program, tmp):
    """Instructions, write calls and bytes written per key of live practice, each less a session
    of no key."""
    keys = live_session()
    counts = {}
    for name, presses in (("keys", keys), ("none", [("\x04", 0)])):
        out = os.path.join(tmp, "live-callgrind." + name)
        log = os.path.join(tmp, "live-valgrind." + name)
        drive_live(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                    "--log-file=" + log, program], presses, os.path.join(tmp, "data"))
        with open(log, encoding="utf-8", errors="replace") as f:
            instructions_ = int(re.search(r"Collected : (\d+)", f.read()).group(1))
        drive_live(["valgrind", "--tool=none", "--trace-syscalls=yes", "--log-file=" + log,
                    program], presses, os.path.join(tmp, "data"))
        with open(log, encoding="utf-8", errors="replace") as f:
            sizes = [int(n) for n in re.findall(r"sys_write \( 1, 0x[0-9a-f]+, (\d+) \)", f.read())]
        counts[name] = (instructions_, len(sizes), sum(sizes))
    pressed = len(keys)
    return tuple((counts["keys"][i] - counts["none"][i]) / pressed for i in range(3)) + (pressed,)


RECORD_LINES = 100_000
RECORD_DAYS = 365
# Guards, never targets: reading a year of practice, and the memory it takes beyond the program's
# own with an empty record.
RECORD_SECONDS_GUARD = 1.0
RECORD_KIB_GUARD = 4 * 1024
RECORD_HEADER = ("date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_read\tsource\trow\t"
                 "japanese\tfingerprint\tmode\tromaji_misses\tenglish_misses\tkeys\tms\thints\tslips\tpath\t"
                 "record_format=1\tlearner=bench\n")


def fingerprint(japanese, english):
    """FNV-1a 64 of the Japanese, a line feed and the English, as the record names a sentence."""
    h = 0xCBF29CE484222325
    for b in (japanese + "\n" + english).encode("utf-8"):
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def record_year():
    """A learner's record of a year of daily practice up to two days ago (whatever the hour, its
    last misses are due today), RECORD_LINES lines: each day
    whole passes of the categories in turn, in input mode 2, live, a sentence missed now and then
    (one slip), and a pass over the missed ones."""
    rng = random.Random(12345)
    cats = catalogue_sentences()
    first = datetime.date.today() - datetime.timedelta(days=RECORD_DAYS + 1)
    per_day = RECORD_LINES // RECORD_DAYS
    lines = [RECORD_HEADER]
    category = 0
    for d in range(RECORD_DAYS):
        day = first + datetime.timedelta(days=d)
        written = 0
        hour = 17
        while written < per_day:
            key = KEYS[category % len(KEYS)]
            rows = cats[category % len(KEYS)]
            category += 1
            start = f"{day.isoformat()}T{hour:02d}:{written % 60:02d}:00+09:00"
            missed = []
            for kind, chosen in (("whole", range(len(rows))), ("missed", None)):
                taken = list(chosen if chosen is not None else missed)
                for k in taken:
                    if written == per_day:
                        break
                    japanese, english = rows[k]
                    slip = kind == "whole" and rng.random() < 0.1
                    if slip:
                        missed.append(k)
                    keys = 2 * len(english)
                    slips = "ta|u\u2192k" if slip else ""
                    lines.append(f"{start}\t{start}\t{kind}\t{len(taken)}\tcopy\tlive\t{key}\t"
                                 f"{k + 1}\t{japanese}\t{fingerprint(japanese, english)}\t2\t0\t{1 if slip else 0}\t"
                                 f"{keys}\t{keys * 300}\t\t{slips}\t\n")
                    written += 1
            hour = 17 + (hour - 16) % 6
    return "".join(lines).encode("utf-8"), len(lines) - 1


def reading_peak_kib(command, env):
    """The peak resident size of --review once it has read the record and waits at its first
    prompt (the record read whole, its history held): the process's own high-water mark, taken
    from /proc before its input ends."""
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=env)
    child.stdout.read1(1)  # the banner: the record is read
    proc = f"/proc/{child.pid}"
    while True:
        with open(proc + "/stat", encoding="ascii") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if state == "S":
            break
        if state == "Z":
            raise RuntimeError("--review ended before its first prompt: nothing was due")
        time.sleep(0.01)
    with open(proc + "/status", encoding="ascii") as f:
        peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))
    child.stdin.close()
    child.stdout.read()
    child.wait()
    return peak


def record_measures(program, tmp):
    """Reading a year of daily practice: the wall time of --progress and of --review (to its
    first sentence), the best of three, and the peak resident memory, beside the same with a
    record of no line."""
    data, lines = record_year()
    year = os.path.join(tmp, "year.tsv")
    empty = os.path.join(tmp, "empty.tsv")
    with open(year, "wb") as f:
        f.write(data)
    with open(empty, "wb") as f:
        f.write(RECORD_HEADER.encode("utf-8"))
    answers = os.path.join(tmp, "review-answers")
    with open(answers, "wb") as f:
        f.write(b"2\nx\n")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
    progress_s = timed([program, "--progress", year], answers)
    review_s = timed([program, "--review", "--record", year], answers)
    peak = reading_peak_kib([program, "--review", "--record", year], env)
    # A record with nothing due ends at once: the figure to set beside it is a record of one
    # missed sentence, read as far as the same first prompt.
    missed = next(line for line in data.split(b"\n") if "\u2192".encode("utf-8") in line)
    with open(empty, "ab") as f:
        f.write(missed + b"\n")
    empty_peak = reading_peak_kib([program, "--review", "--record", empty], env)
    return lines, len(data), progress_s, review_s, peak, empty_peak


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
    """The peak resident size of the command's own process. The kernel's figure for a child
    (getrusage, wait4) would include what the forking Python process held before the exec, so
    the process is read from /proc instead: it gets all of its input but the last line, and once
    it has read that much and waits for more, its high-water mark (VmHWM) is taken before the
    last line lets it end."""
    with open(input_path, "rb") as f:
        data = f.read()
    head, tail = data[:-2], data[-2:]
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    child.stdin.write(head)
    child.stdin.flush()
    proc = f"/proc/{child.pid}"
    while True:
        with open(proc + "/io", encoding="ascii") as f:
            read = int(re.search(r"rchar: (\d+)", f.read()).group(1))
        with open(proc + "/stat", encoding="ascii") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if read >= len(head) and state == "S":
            break
        time.sleep(0.01)
    with open(proc + "/status", encoding="ascii") as f:
        peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))
    child.stdin.write(tail)
    child.stdin.close()
    if child.wait() != 0:
        raise subprocess.CalledProcessError(child.returncode, command)
    return peak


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
    parser = argparse.ArgumentParser(description="Benchmark of grammar-typing.")
    parser.add_argument("--update", action="store_true",
                        help="write the results to the committed bench/results.md rather than "
                             "to build-bench/results.md")
    update = parser.parse_args().update
    program, empty = build()
    data, keystrokes = session()
    with tempfile.TemporaryDirectory() as tmp:
        full = os.path.join(tmp, "session")
        nothing = os.path.join(tmp, "empty-session")
        misses = os.path.join(tmp, "miss-session")
        with open(full, "wb") as f:
            f.write(data)
        with open(misses, "wb") as f:
            f.write(miss_session())
        open(nothing, "wb").close()

        run_s = timed([program], full)
        cat_s = timed(["cat", full], full)
        program_instr = instructions([program], full, tmp)
        startup_instr = instructions([program], nothing, tmp)
        empty_instr = instructions([empty], nothing, tmp)
        program_allocs = allocations([program], full, tmp)
        empty_allocs = allocations([empty], nothing, tmp)
        rss = peak_rss_kib([program], full)
        one_line = os.path.join(tmp, "one-line")
        with open(one_line, "wb") as f:
            f.write(b"n\n")
        empty_rss = peak_rss_kib([empty], one_line)
        write_calls = writes([program], full, tmp)
        miss_writes = writes([program], misses, tmp)
        live_per_key, live_writes_per_key, live_bytes_per_key, live_keys = live_measures(
            program, tmp)
        (record_lines, record_bytes, progress_s, review_s, record_peak,
         record_empty_peak) = record_measures(program, tmp)

    per_key = (program_instr - startup_instr) / keystrokes

    def guard(figure, limit):
        """The guard a figure is read against, and whether the figure is over it."""
        return f"guard: under {limit:,}" + (" (over it)" if figure >= limit else "")

    def seconds_guard(seconds):
        return f"guard: under {RECORD_SECONDS_GUARD:g} s" + (
            " (over it)" if seconds >= RECORD_SECONDS_GUARD else "")

    rows = [
        ("Keystrokes in the session", f"{keystrokes:,}", "one byte of input each"),
        ("Keystrokes per second", f"{keystrokes / run_s:,.0f}", f"cat: {keystrokes / cat_s:,.0f}"),
        ("Instructions per keystroke", f"{per_key:.1f}",
         guard(per_key, LINE_GUARD) + " (a learner types a few keys a second; not a target)"),
        ("Start-up instructions (empty session)", f"{startup_instr:,}",
         f"empty program: {empty_instr:,} ({startup_instr / empty_instr:.2f}x; goal under 1.5x)"),
        ("Heap allocations", f"{program_allocs}", f"empty program: {empty_allocs}"),
        ("Peak resident memory", f"{rss:,} KiB", f"empty program: {empty_rss:,} KiB"),
        ("Write calls per keystroke", f"{write_calls / keystrokes:.4f}",
         f"{write_calls:,} writes in all"),
        (f"Write calls in a session of {MISSES:,} misses", f"{miss_writes:,}",
         "goal: far fewer than one per miss"),
        (f"Live practice on a pseudo-terminal, {live_keys:,} keys pressed one at a time: "
         "instructions per key", f"{live_per_key:.1f}", guard(live_per_key, LIVE_GUARD)),
        ("Live practice: write calls per key", f"{live_writes_per_key:.2f}",
         "one write per key is expected: the row line drawn again"),
        ("Live practice: bytes written per key", f"{live_bytes_per_key:.1f}",
         "the row line drawn again on an 80-column terminal: up to about 100"),
        (f"The learner's record of a year of daily practice ({record_lines:,} lines, "
         f"{record_bytes / 1e6:.1f} MB): --progress, seconds", f"{progress_s:.3f}",
         seconds_guard(progress_s)),
        ("The same record: --review to its first sentence, seconds", f"{review_s:.3f}",
         seconds_guard(review_s)),
        ("The same record: peak resident memory with it read", f"{record_peak:,} KiB",
         f"a record of one line: {record_empty_peak:,} KiB; "
         + guard(record_peak - record_empty_peak, RECORD_KIB_GUARD).replace("guard: under",
                                                                          "guard: under +")
         + " KiB"),
    ]
    lines = ["| Measure | grammar-typing | Baseline |", "|---|---|---|"]
    lines += [f"| {a} | {b} | {c} |" for a, b, c in rows]
    table = "\n".join(lines)
    print(table)
    if update:
        results = os.path.join(ROOT, "bench", "results.md")
    else:
        results = os.path.join(BUILD, "results.md")
    with open(results, "w", encoding="utf-8") as f:
        f.write("# Benchmark results\n\nMade by `python3 bench/run.py` "
                f"({os.uname().machine}, {time.strftime('%Y-%m-%d')}).\n\n{table}\n")
    print(f"\nWritten to {os.path.relpath(results, ROOT)}.")


if __name__ == "__main__":
    main()
