#!/usr/bin/env bash
# tools/check_romaji.py reads a lesson in every encoding the program reads, flags thi where the
# Japanese has ち, and says in one line, with exit status 2, what it lacks: mecab, mecab's
# dictionary, a readable file.
# Usage: check_romaji_test.sh PATH-TO-check_romaji.py PATH-TO-examples
set -euo pipefail
tool=$1
examples=$2
skip() {
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "$1" >&2; exit 1; fi
  echo "skipped: $1 (apt-get install $2)"
  exit 77
}
command -v python3 > /dev/null || skip "python3 is not installed" python3
# The interpreter itself, not a wrapper that needs PATH: the cases below empty PATH.
python=$(python3 -c 'import sys; print(sys.executable)')
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Runs the tool; its standard output, standard error and status land in out, err and status.
run() { set +e; "$@" > "$work/out" 2> "$work/err"; echo $? > "$work/status"; set -e; }
# The tool's answer was one line on standard error holding the text, nothing on standard output,
# and status 2.
expect_one_line() {
  local case=$1 text=$2
  if [ "$(cat "$work/status")" != 2 ] || [ -s "$work/out" ] || [ "$(wc -l < "$work/err")" != 1 ] ||
    ! grep -qF -- "$text" "$work/err"; then
    echo "$case: expected one line with \"$text\" on standard error and status 2, got status" \
      "$(cat "$work/status")" >&2
    cat "$work/out" "$work/err" >&2
    failed=1
  fi
}

# Without mecab: PATH holds nothing at all.
mkdir "$work/empty"
run env PATH="$work/empty" "$python" "$tool" "$examples/lesson-utf8.txt"
expect_one_line "without mecab" "apt-get install mecab mecab-ipadic-utf8"

if ! command -v mecab > /dev/null; then
  [ "$failed" = 0 ] || exit 1
  skip "mecab is not installed, so only its absence was tried" "mecab mecab-ipadic-utf8"
fi

# mecab without its dictionary's settings: mecab itself ends with status 0 there.
run env MECABRC="$work/no-such-mecabrc" "$python" "$tool" "$examples/lesson-utf8.txt"
expect_one_line "without mecab's dictionary" "apt-get install mecab mecab-ipadic-utf8"

# The project's own Shift_JIS example reads as its UTF-8 twin does.
run "$python" "$tool" "$examples/lesson-utf8.txt"
mv "$work/out" "$work/utf8-example"
run "$python" "$tool" "$examples/lesson-cp932.txt"
if [ "$(cat "$work/status")" != 0 ] || ! cmp -s "$work/out" "$work/utf8-example"; then
  echo "the Shift_JIS example: status $(cat "$work/status"), and not what its UTF-8 twin gives" >&2
  diff "$work/utf8-example" "$work/out" >&2 || true
  cat "$work/err" >&2
  failed=1
fi

# One lesson with a wrong romaji row, saved in each encoding: every one reports that row exactly
# as the UTF-8 file does.
sed 's/^karehaisyadesu\.$/karehaisyadesi./' "$examples/lesson-utf8.txt" > "$work/lesson.txt"
save() {  # save NAME, the bytes on standard input, as NAME/lesson.txt
  mkdir "$work/$1"
  cat > "$work/$1/lesson.txt"
}
iconv -f UTF-8 -t CP932 "$work/lesson.txt" | sed 's/$/\r/' | save cp932-crlf
{ iconv -f UTF-8 -t CP932 "$work/lesson.txt"; printf '\x1a\x82\xff junk after the end'; } |
  save cp932-ended
{ printf '\xef\xbb\xbf'; cat "$work/lesson.txt"; } | save utf8-bom
{ printf '\xff\xfe'; sed 's/$/\r/' "$work/lesson.txt" | iconv -f UTF-8 -t UTF-16LE; } |
  save utf16le
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$work/lesson.txt"; } | save utf16be
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/lesson.txt"; printf '\x1a\x00\x00\xd8'; } |
  save utf16le-ended
run "$python" "$tool" "$work/lesson.txt"
cp "$work/out" "$work/expected"
if [ "$(cat "$work/status")" != 0 ] || ! grep -q "karehaisyadesi\." "$work/expected"; then
  echo "the UTF-8 lesson with a wrong row: status $(cat "$work/status")" >&2
  cat "$work/out" "$work/err" >&2
  failed=1
fi
for encoding in cp932-crlf cp932-ended utf8-bom utf16le utf16be utf16le-ended; do
  run "$python" "$tool" "$work/$encoding/lesson.txt"
  if [ "$(cat "$work/status")" != 0 ] || ! cmp -s "$work/out" "$work/expected"; then
    echo "$encoding: status $(cat "$work/status"), and not what the UTF-8 lesson gives:" >&2
    diff "$work/expected" "$work/out" >&2 || true
    cat "$work/err" >&2
    failed=1
  fi
done

# ち written thi, as the rows once wrote it: an input method reads it てぃ, and the tool says so;
# ティ written thi is right, and ち written ti too.
printf '%s\n' '私たちは学生です。' 'パーティーに行く。' '; ラベル (label)' 'watashitathihagakuseidesu.' \
  'pa-thi-niiku.' '; English' 'We are students.' "I'll go to the party." > "$work/thi.txt"
run "$python" "$tool" "$work/thi.txt"
if [ "$(cat "$work/status")" != 0 ] || ! grep -q "watashitathihagakuseidesu\." "$work/out" ||
  ! grep -qF "thi reads as てぃ: ち and チ are ti" "$work/out" || grep -q "pa-thi-niiku" "$work/out"; then
  echo "ち written thi: status $(cat "$work/status"), and not flagged alone" >&2
  cat "$work/out" "$work/err" >&2
  failed=1
fi
sed -i 's/^watashitathi/watashitati/' "$work/thi.txt"
run "$python" "$tool" "$work/thi.txt"
if [ "$(cat "$work/status")" != 0 ] || ! grep -q "^0 difference" "$work/out"; then
  echo "ち written ti: status $(cat "$work/status"), and a difference" >&2
  cat "$work/out" "$work/err" >&2
  failed=1
fi

# Files it cannot read: one line each, naming the file.
printf 'a\x00b\n' > "$work/no-mark.txt"
printf '\x82\xa0\n\x80\xff\n' > "$work/broken.txt"
for name in no-mark.txt broken.txt missing.txt; do
  run "$python" "$tool" "$work/$name"
  expect_one_line "$name" "$work/$name: "
done

[ "$failed" = 0 ] || exit 1
echo "check_romaji.py: Shift_JIS, UTF-8 with a mark, UTF-16 both ways, 0x1A; ち written thi" \
  "flagged; without mecab or its dictionary, and unreadable files, one line and status 2"
