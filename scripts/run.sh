#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in host on its shipped defaults.
# Without a file to open it opens the shipped C sample.
set -euo pipefail
source_folder=$(cd "$(dirname "$0")/.." && pwd)
# Built in the source folder; files and pictures named on the command line are taken from
# where the command was started.
pushd "$source_folder" >/dev/null
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target orvanta-host  # with the module and its defaults
popd >/dev/null
host=$source_folder/build/bin/orvanta-host
# No file among the arguments: the sample too. These options take the next argument.
files=0 skip=0
for argument in "$@"; do
  if (( skip )); then skip=0; continue; fi
  case "$argument" in
    --module|--screenshot|--line|--dump-text-key) skip=1 ;;
    -*) ;;
    *) files=1 ;;
  esac
done
if (( files )); then
  exec "$host" "$@"
fi
exec "$host" "$@" "$source_folder/build/bin/Samples/WordCount.c"
