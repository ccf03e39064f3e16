#!/usr/bin/env bash
# Runs a command in a pseudo-terminal of its own (script(1)), for a test that needs a console,
# and passes its output and exit status on.
# Usage: in_a_terminal.sh COMMAND [ARGUMENT ...]
set -euo pipefail
if ! command -v script > /dev/null; then
  if [ -n "${GT_REQUIRE_TOOLS:-}" ]; then echo "script is not installed" >&2; exit 1; fi
  echo "skipped: script is not installed (apt-get install bsdutils)"
  exit 77
fi
command=$(printf '%q ' "$@")
script -qec "$command" /dev/null
