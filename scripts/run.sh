#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in host on its shipped defaults.
# Without a file to open it opens the shipped C sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target orvanta-host  # with the module and its defaults
# No file among the arguments: the sample too. These options take the next argument.
files=0 skip=0
for argument in "$@"; do
  if (( skip )); then skip=0; continue; fi
  case "$argument" in
    --module|--screenshot|--line) skip=1 ;;
    -*) ;;
    *) files=1 ;;
  esac
done
if (( files )); then
  exec build/bin/orvanta-host "$@"
fi
exec build/bin/orvanta-host "$@" build/bin/Samples/WordCount.c
