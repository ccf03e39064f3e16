#!/usr/bin/env bash
# The texts of the Windows zip are what Notepad reads: a UTF-8 byte-order mark first, and every
# line ended by CR LF (older Notepad shows a file of bare LF as one long line). The files after
# --batch are what cmd.exe runs: CR LF too, and no byte-order mark, which cmd.exe would take as
# part of the first command.
# Usage: windows_text_test.sh FILE... [--batch FILE...]
set -euo pipefail
export LC_ALL=C
bytes() { od -An -tx1 | tr -d ' \n'; }
batch=0
for file in "$@"; do
  if [ "$file" = --batch ]; then batch=1; continue; fi
  mark=$(head -c 3 "$file" | bytes)
  if [ "$batch" = 0 ] && [ "$mark" != efbbbf ]; then echo "$file: no byte-order mark" >&2; exit 1; fi
  if [ "$batch" = 1 ] && [ "$mark" = efbbbf ]; then echo "$file: a byte-order mark" >&2; exit 1; fi
  if grep -qv $'\r$' "$file" || grep -q $'\r.' "$file"; then
    echo "$file: a line end that is not CR LF" >&2
    exit 1
  fi
  [ "$(tail -c 2 "$file" | bytes)" = 0d0a ] || { echo "$file: no CR LF at its end" >&2; exit 1; }
done
echo "line ends and byte-order marks as Windows reads them: $*"
