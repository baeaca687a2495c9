#!/bin/sh
# Counts the words of each file named, and their total.
set -eu

total=0
for file in "$@"; do
    if [ ! -r "$file" ]; then
        echo "cannot read $file" >&2   # and go on
        continue
    fi
    words=$(wc -w < "$file")
    total=$((total + words))
    printf '%8d %s\n' "$words" "${file##*/}"
done
case "${VERBOSE:-no}" in
    yes) echo "total: ${total}" ;;
    *) ;;
esac
message="a quoted text
over two lines"; echo "$message" ; # a comment after a command
exit 0
