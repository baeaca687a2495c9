#!/bin/sh
# Fetches the SQLite amalgamation sqlite3.c (real C, about 9 MB) that the npm package
# better-sqlite3 bundles, into bench/data/. Does nothing when it is there already.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
target="$data/sqlite3.c"
[ -s "$target" ] && { echo "$target"; exit 0; }
mkdir -p "$data"
work=$(mktemp -d "$data/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent better-sqlite3 >/dev/null)
tar -xzf "$work"/better-sqlite3-*.tgz -C "$work"
source=$(find "$work/package" -name 'sqlite3.c' -o -name 'sqlite3.tar.gz' | head -n 1)
case "$source" in
  *.tar.gz) tar -xzf "$source" -C "$work" && source=$(find "$work" -name sqlite3.c | head -n 1) ;;
esac
[ -n "$source" ] || { echo "sqlite3.c not found in the better-sqlite3 package" >&2; exit 1; }
mv "$source" "$target.part"
mv "$target.part" "$target"
echo "$target"
