#!/usr/bin/env python3
"""Compares each catalogue romaji with an independent reading of its Japanese sentence.

Run from the project root:  python3 tools/check_romaji.py [FILE ...]
FILE is a catalogue file (src/corpus/catalogue/NN_name.inc) or a UTF-8 lesson file (*.txt: the
Japanese rows, a ';' line, the romaji rows, a ';' line, the English rows); without FILE, every
catalogue file and every lesson under lessons/.
Needs mecab with a dictionary (Debian: apt-get install mecab mecab-ipadic-utf8).

mecab's reading of each sentence is spelled in the catalogue's romaji (particles as written,
ん "nn", し "shi", ち "thi", つ "tu", ふ "hu", じ "ji", しゃ "sya", ー "-", marks and digits carried
over) and every stanza whose romaji differs is printed. A dictionary misreads some words (何 なに
or なん, 人 ひと or にん, 一人 ひとり): judge each difference yourself. A single "n" for ん, which
the catalogue allows before a consonant, is not reported.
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
    "タ": "ta", "チ": "thi", "ツ": "tu", "テ": "te", "ト": "to",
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


def same(written, read):
    # ん may be a single n before a consonant.
    return written == read or re.sub(r"nn(?=[^aiueoy])", "n", read) == written


def lesson_triples(text):
    """The (Japanese, romaji, English) triples of a lesson file's text."""
    blocks = [[]]
    for line in text.lstrip("\ufeff").splitlines():
        if line.startswith(";"):
            blocks.append([])
        elif len(blocks) <= 3:
            blocks[-1].append(line)
    blocks = (blocks + [[], [], []])[:3]
    return list(zip(*blocks))


def triples(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".txt"):
        return lesson_triples(text)
    return re.findall(r'\{u8"([^"]*)",\s*u8"([^"]*)",\s*u8"([^"]*)"\}', text)


def main():
    files = sys.argv[1:] or (sorted(glob.glob(os.path.join(ROOT, "src/corpus/catalogue/*.inc"))) +
                             sorted(glob.glob(os.path.join(ROOT, "lessons/*.txt"))))
    differences = 0
    for path in files:
        stanzas = triples(path)
        for (japanese, romaji, _), reading in zip(stanzas, readings([s[0] for s in stanzas])):
            spelled = spell(reading)
            if not same(romaji, spelled):
                differences += 1
                print(f"{os.path.basename(path)}: {japanese}\n  written: {romaji}\n  mecab:   {spelled}")
    print(f"{differences} difference(s) to judge")


if __name__ == "__main__":
    main()
