#!/usr/bin/env bash
# make install, then make uninstall with the same prefix, leaves the prefix as it was: every file
# gone, every folder the install made gone, every folder and file that was there before kept;
# whether the prefix was new or already held things, installed once or twice, or beside an
# install into another prefix made after it.
# Usage: install_test.sh PATH-TO-cmake SOURCE-DIR BUILD-DIR
set -euo pipefail
cmake=$1
source_dir=$2
build_dir=$3
unset DESTDIR
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# What make install and make uninstall run.
tree() { "$cmake" -DACTION="$1" -DBUILD_DIR="$build_dir" -DPREFIX="$2" -P "$source_dir/cmake/install_tree.cmake"; }
listing() { (cd "$1" && find . | LC_ALL=C sort); }
expect_as_before() {  # expect_as_before CASE PREFIX LISTING-BEFORE
  if [ "$(listing "$2" 2> /dev/null)" != "$3" ]; then
    echo "$1: the prefix is not as it was before the install:" >&2
    diff <(echo "$3") <(listing "$2" 2> /dev/null) >&2 || true
    failed=1
  fi
}

# A new prefix: the install makes it, the uninstall takes it away again.
tree install "$work/new" > /dev/null
for path in bin/grammar-typing share/grammar-typing/lessons/passive.txt \
  share/man/man1/grammar-typing.1.gz share/doc/grammar-typing/copyright; do
  [ -f "$work/new/$path" ] || { echo "a new prefix: $path was not installed" >&2; failed=1; }
done
tree uninstall "$work/new" > /dev/null
if [ -e "$work/new" ]; then
  echo "a new prefix: left behind:" >&2
  find "$work/new" >&2
  failed=1
fi

# A prefix that already holds folders and files of its own, one of them in a folder the install
# uses as well, and a hidden file in a grammar-typing folder of an earlier hand; installed twice.
# A second prefix installed after it is undone on its own.
mkdir -p "$work/used/bin" "$work/used/share/man/man1" "$work/used/share/doc" \
  "$work/used/share/grammar-typing/examples"
echo other > "$work/used/share/man/man1/other.1"
echo mine > "$work/used/share/grammar-typing/examples/.notes"
used_before=$(listing "$work/used")
tree install "$work/used" > /dev/null
tree install "$work/used" > /dev/null
tree install "$work/other" > /dev/null
tree uninstall "$work/used" > /dev/null
expect_as_before "a used prefix installed twice" "$work/used" "$used_before"
tree uninstall "$work/other" > /dev/null
[ ! -e "$work/other" ] || { echo "a second prefix: left behind" >&2; failed=1; }

# Nothing installed: the uninstall says so and fails, and removes nothing.
mkdir -p "$work/empty/bin"
echo keep > "$work/empty/bin/grammar-typing"
empty_before=$(listing "$work/empty")
if tree uninstall "$work/empty" > /dev/null 2>&1; then
  echo "nothing installed: make uninstall succeeded" >&2
  failed=1
fi
expect_as_before "nothing installed" "$work/empty" "$empty_before"

# A record that names a path outside its prefix: that path is never touched.
tree install "$work/tampered" > /dev/null
echo keep > "$work/outside"
echo "file ../outside" >> "$work/tampered/share/grammar-typing/install_manifest.txt"
tree uninstall "$work/tampered" > /dev/null
[ -f "$work/outside" ] || { echo "a tampered record: a file outside the prefix went" >&2; failed=1; }

[ "$failed" = 0 ] || exit 1
echo "make install then make uninstall: each prefix as it was"
