#!/usr/bin/env bash
# The texts of the Windows zip are what Notepad reads: a UTF-8 byte-order mark first, and every
# line ended by CR LF (older Notepad shows a file of bare LF as one long line).
# Usage: windows_text_test.sh FILE...
set -euo pipefail
export LC_ALL=C
bytes() { od -An -tx1 | tr -d ' \n'; }
for file in "$@"; do
  [ "$(head -c 3 "$file" | bytes)" = efbbbf ] || { echo "$file: no byte-order mark" >&2; exit 1; }
  if grep -qv $'\r$' "$file" || grep -q $'\r.' "$file"; then
    echo "$file: a line end that is not CR LF" >&2
    exit 1
  fi
  [ "$(tail -c 2 "$file" | bytes)" = 0d0a ] || { echo "$file: no CR LF at its end" >&2; exit 1; }
done
echo "byte-order mark and CR LF: $*"
