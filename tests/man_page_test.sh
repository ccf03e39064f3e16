#!/usr/bin/env bash
# The manual page renders with groff without a single warning.
# Usage: man_page_test.sh PATH-TO-grammar-typing.1
set -euo pipefail
if ! command -v groff > /dev/null; then
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "groff is not installed" >&2; exit 1; fi
  echo "skipped: groff is not installed (apt-get install groff-base)"
  exit 77
fi
warnings=$(groff -man -Tutf8 -k -ww -z "$1" 2>&1)
if [ -n "$warnings" ]; then echo "$warnings"; exit 1; fi
echo "manual page renders cleanly"
