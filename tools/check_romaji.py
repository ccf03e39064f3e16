#!/usr/bin/env python3
"""Compares each catalogue romaji with an independent reading of its Japanese sentence.

Run from the project root:  python3 tools/check_romaji.py [FILE ...]
FILE is a catalogue file (src/corpus/catalogue/NN_name.inc) or a lesson file (*.txt: the
Japanese rows, a ';' line, the romaji rows, a ';' line, the English rows) in any encoding the
program reads: UTF-8 with or without a byte-order mark, code page 932 (Shift_JIS), UTF-16 with a
byte-order mark. Without FILE, every catalogue file and every lesson under lessons/.
Needs mecab with the IPAdic dictionary in UTF-8 (Debian: apt-get install mecab mecab-ipadic-utf8).
Where mecab or its dictionary is missing, or a file cannot be read, one line on standard error
says so and the exit status is 2.

mecab's reading of each sentence is spelled in the catalogue's romaji (particles as written,
ん "nn", し "shi", ち "ti", つ "tu", ふ "hu", じ "ji", しゃ "sya", ティ "thi", ー "-", marks and
digits carried over) and every stanza whose romaji differs is printed. A dictionary misreads some
words (何 なに or なん, 人 ひと or にん, 一人 ひとり): judge each difference yourself.

The program reads a romaji row as a Japanese input method does (src/drill/romaji.cpp, over the kana
table src/drill/kana_spellings.inc): at each point the longest spelling the table has, "nn" being
ん, a single "n" ん only before a consonant other than n and y, before a mark or at the end, "m"
ん before b, m and p. A row that reads as the same kana as the spelled reading is not reported,
however it is spelled (a single "n" before a consonant, "tsu" for つ); a row that reads otherwise
is, with the kana it reads as: "minna" reads み ん あ, since "nn" is ん, and みんな is "minnna".
"thi" is read as an input method reads it, てぃ, though the program takes it for ち too: a row that
writes ち as "thi" is shown, with a word that ち is "ti".
"""
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BASIC = {
    "ア": "a", "イ": "i", "ウ": "u", "エ": "e", "オ": "o",
    "カ": "ka", "キ": "ki", "ク": "ku", "ケ": "ke", "コ": "ko",
    "ガ": "ga", "ギ": "gi", "グ": "gu", "ゲ": "ge", "ゴ": "go",
    "サ": "sa", "シ": "shi", "ス": "su", "セ": "se", "ソ": "so",
    "ザ": "za", "ジ": "ji", "ズ": "zu", "ゼ": "ze", "ゾ": "zo",
    "タ": "ta", "チ": "ti", "ツ": "tu", "テ": "te", "ト": "to",
    "ダ": "da", "ヂ": "di", "ヅ": "du", "デ": "de", "ド": "do",
    "ナ": "na", "ニ": "ni", "ヌ": "nu", "ネ": "ne", "ノ": "no",
    "ハ": "ha", "ヒ": "hi", "フ": "hu", "ヘ": "he", "ホ": "ho",
    "バ": "ba", "ビ": "bi", "ブ": "bu", "ベ": "be", "ボ": "bo",
    "パ": "pa", "ピ": "pi", "プ": "pu", "ペ": "pe", "ポ": "po",
    "マ": "ma", "ミ": "mi", "ム": "mu", "メ": "me", "モ": "mo",
    "ヤ": "ya", "ユ": "yu", "ヨ": "yo",
    "ラ": "ra", "リ": "ri", "ル": "ru", "レ": "re", "ロ": "ro",
    "ワ": "wa", "ヲ": "wo", "ン": "nn", "ヴ": "vu",
    "ァ": "a", "ィ": "i", "ゥ": "u", "ェ": "e", "ォ": "o",
    "ー": "-", "。": ".", "、": ",", "（": "(", "）": ")", "「": "[", "」": "]",
}
# Two kana that make one syllable.
PAIRS = {
    "シャ": "sya", "シュ": "syu", "ショ": "syo", "シェ": "sye",
    "チャ": "tya", "チュ": "tyu", "チョ": "tyo", "チェ": "tye",
    "ジャ": "ja", "ジュ": "ju", "ジョ": "jo", "ジェ": "je",
    "ティ": "thi", "ディ": "dhi", "ファ": "fa", "フィ": "fi", "フェ": "fe", "フォ": "fo",
    "ウィ": "wi", "ウェ": "we",
}
for row, consonant in [("キ", "ky"), ("ギ", "gy"), ("ニ", "ny"), ("ヒ", "hy"), ("ビ", "by"),
                       ("ピ", "py"), ("ミ", "my"), ("リ", "ry")]:
    for small, vowel in [("ャ", "a"), ("ュ", "u"), ("ョ", "o")]:
        PAIRS[row + small] = consonant + vowel


def to_katakana(text):
    return "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in text)


def spell(kana):
    """The catalogue's romaji of a katakana reading; '?' for what it cannot spell."""
    out = []
    double = False
    k = 0
    while k < len(kana):
        c = kana[k]
        if "０" <= c <= "９":
            syllable = chr(ord(c) - 0xFEE0)
        elif "Ａ" <= c <= "Ｚ":
            syllable = chr(ord(c) - 0xFEE0).lower()
        elif c == "ッ":
            double = True
            k += 1
            continue
        elif kana[k:k + 2] in PAIRS:
            syllable = PAIRS[kana[k:k + 2]]
            k += 1
        else:
            syllable = BASIC.get(c, "?")
        if double:
            syllable = syllable[0] + syllable
            double = False
        out.append(syllable)
        k += 1
    return "".join(out)


def readings(sentences):
    """mecab's reading of each sentence, in katakana."""
    result = subprocess.run(["mecab"], input="\n".join(sentences) + "\n", capture_output=True,
                            text=True, check=True)
    out = []
    current = []
    for line in result.stdout.splitlines():
        if line == "EOS":
            out.append("".join(current))
            current = []
            continue
        surface, _, features = line.partition("\t")
        fields = features.split(",")
        if re.fullmatch(r"[０-９Ａ-Ｚ（）「」。、]+", surface):
            current.append(surface)  # carried over as they are written
        elif len(fields) > 7 and fields[7] != "*":
            current.append(fields[7])
        else:
            current.append(to_katakana(surface))
    return out


# ----------------------------------------------------------------------------------------------
# The romaji read as the program reads it


def to_hiragana(text):
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in text)


def kana_table():
    """Each spelling of the program's kana table, with the kana it stands for (in hiragana), in
    table order; a pair of kana is also spelled as its two kana one after the other."""
    with open(os.path.join(ROOT, "src/drill/kana_spellings.inc"), encoding="utf-8") as f:
        lines = re.findall(r'^\{u8"([^"]+)", \{([^}]*)\}\},', f.read(), re.M)
    own = [(to_hiragana(kana), re.findall(r'"([^"]+)"', spellings)) for kana, spellings in lines]
    of_kana = dict(own)
    table = {}
    for kana, spellings in own:
        both = [a + b for a in of_kana.get(kana[:1], []) for b in of_kana.get(kana[1:], [])]
        for spelling in spellings + (both if len(kana) == 2 else []):
            table.setdefault(spelling, kana)  # the first in table order
    # The program takes thi for ち as well as for ティ, but an input method reads it as てぃ, and
    # so does this check: a row that writes ち as thi reads otherwise than its Japanese.
    table["thi"] = "てぃ"
    return table


KANA = kana_table()
LONGEST = max(len(s) for s in KANA)


def is_consonant(c):
    return "a" <= c <= "z" and c not in "aiueo"


def is_mark(c):
    return " " < c < "\x7f" and not c.isalpha() and c != "'"


def longest_kana(row, at, after_small_tsu=False):
    """The longest spelling at `at` and its kana; after っ neither ん nor っ follows."""
    for length in range(min(LONGEST, len(row) - at), 0, -1):
        kana = KANA.get(row[at:at + length])
        if kana and not (after_small_tsu and kana in ("ん", "っ")):
            return length, kana
    return 0, None


def ime_reading(row):
    """The kana a romaji row reads as, unit by unit, as the program reads it: blanks dropped,
    a byte that spells no kana kept as it is."""
    out = []
    at = 0
    while at < len(row):
        if row[at] in " \t":
            at += 1
            continue
        length, kana = longest_kana(row, at)
        unit = (length, kana) if length else (1, row[at])
        first = row[at]
        leads = []
        if (at + 1 < len(row) and is_consonant(first) and first != "n" and row[at + 1] == first) \
                or row.startswith("tch", at):
            leads.append(1)
        if kana == "っ":
            leads.append(length)
        for lead in leads:
            after, kana_after = longest_kana(row, at + lead, True)
            if after and lead + after > unit[0]:
                unit = (lead + after, "っ" + kana_after)
        if not length and first in "nm":
            rest = row[at + 1:].lstrip(" \t")
            following = rest[:1]
            if first == "n" and (not following or (is_consonant(following) and following not in "ny")
                                 or is_mark(following)):
                unit = (1, "ん")
            elif first == "m" and following and following in "bmp":
                unit = (1, "ん")
        out.append(unit[1])
        at += unit[0]
    return "".join(out)


def same(written, read):
    """Whether the written romaji reads as the same kana as the spelled reading."""
    return written == read or ime_reading(written) == ime_reading(read)


def lesson_triples(text):
    """The (Japanese, romaji, English) triples of a lesson file's text."""
    blocks = [[]]
    for line in text.splitlines():
        if line.startswith(";"):
            blocks.append([])
        elif len(blocks) <= 3:
            blocks[-1].append(line)
    blocks = (blocks + [[], [], []])[:3]
    return list(zip(*blocks))


# ----------------------------------------------------------------------------------------------
# Reading the files, and mecab at start


class Unreadable(Exception):
    """A file this tool cannot read, with the reason in a few words."""


def lesson_text(data):
    """The text of a lesson file's bytes in the encodings the program reads (its judge is
    src/corpus/lesson_encoding.h): UTF-16 after its byte-order mark, else UTF-8 after an optional
    one, else code page 932. The data ends at its first 0x1A character, as in the program."""
    for mark, codec in ((b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
        if data.startswith(mark):
            units = data[2:]
            end_of_data = "\x1a".encode(codec)  # a code unit, never a byte of another character
            end = next((at for at in range(0, len(units) - 1, 2)
                        if units[at:at + 2] == end_of_data), len(units))
            try:
                return units[:end].decode(codec)
            except UnicodeDecodeError as e:
                raise Unreadable(f"broken UTF-16 at byte {e.start + 2}") from None
    data = data.split(b"\x1a", 1)[0]
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    if b"\x00" in data:
        raise Unreadable("UTF-16 without a byte-order mark, or not text: save it again in UTF-8 "
                         "or Shift_JIS")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        pass
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError:
        text = None
    # The single bytes 0x80, 0xA0 and 0xFD-0xFF, which Python's codec maps to a control or a
    # private character, are no code page 932 text to the program either.
    if text is None or re.search("[\x80\uf8f0-\uf8f3]", text):
        raise Unreadable("neither UTF-8 nor Shift_JIS throughout: save it again in one of them")
    return text


def triples(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Unreadable(e.strerror) from None
    if path.endswith(".txt"):
        return lesson_triples(lesson_text(data))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        raise Unreadable("a catalogue file is UTF-8, and this one is not") from None
    return re.findall(r'\{u8"([^"]*)",\s*u8"([^"]*)",\s*u8"([^"]*)"\}', text)


MECAB_PACKAGES = "as root, apt-get install mecab mecab-ipadic-utf8"


def mecab_fault():
    """Why mecab cannot give the readings this tool spells, or None: asked once at start, so that a
    missing program or dictionary is one line rather than a failure halfway."""
    try:
        result = subprocess.run(["mecab"], input="日本\n".encode("utf-8"), capture_output=True)
    except OSError:
        return f"mecab is not installed ({MECAB_PACKAGES})"
    out = result.stdout.decode("utf-8", errors="replace").splitlines()
    if result.returncode != 0 or "EOS" not in out:
        # Without its dictionary or its mecabrc, mecab says so on standard output or standard
        # error, and may still end with status 0.
        said = (result.stderr.decode("utf-8", errors="replace").split("\n") + out)
        said = [line.strip() for line in said if line.strip()]
        because = f" ({said[0]})" if said else ""
        return f"mecab gives no readings{because}: its dictionary is missing ({MECAB_PACKAGES})"
    fields = out[0].partition("\t")[2].split(",")
    if len(fields) <= 7 or fields[7] not in ("ニホン", "ニッポン"):
        return ("mecab's dictionary is not IPAdic in UTF-8 (as root, apt-get install "
                "mecab-ipadic-utf8, then update-alternatives --config mecab-dictionary)")
    return None


def fail(message):
    print(f"check_romaji.py: {message}", file=sys.stderr)
    sys.exit(2)


def main():
    files = sys.argv[1:] or (sorted(glob.glob(os.path.join(ROOT, "src/corpus/catalogue/*.inc"))) +
                             sorted(glob.glob(os.path.join(ROOT, "lessons/*.txt"))))
    fault = mecab_fault()
    if fault:
        fail(fault)
    stanzas_of = {}
    for path in files:
        try:
            stanzas_of[path] = triples(path)
        except Unreadable as e:
            fail(f"{path}: {e}")
    differences = 0
    for path in files:
        stanzas = stanzas_of[path]
        for (japanese, romaji, _), reading in zip(stanzas, readings([s[0] for s in stanzas])):
            spelled = spell(reading)
            if not same(romaji, spelled):
                differences += 1
                print(f"{os.path.basename(path)}: {japanese}\n  written: {romaji}\n  mecab:   {spelled}"
                      f"\n  reads:   {ime_reading(romaji)} (as typed at an input method)")
                if "thi" in romaji and ime_reading(romaji).count("てぃ") > spelled.count("thi"):
                    print("  thi reads as てぃ: ち and チ are ti")
    print(f"{differences} difference(s) to judge")


if __name__ == "__main__":
    main()
