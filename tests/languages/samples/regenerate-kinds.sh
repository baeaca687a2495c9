#!/usr/bin/env bash
# Writes, beside each sample, its token kinds as norvik-highlight --kinds prints them
# (<sample>.kinds), with the shipped scheme of the language that the language table
# associates with the sample's extension. Run after a change of the parser or of a shipped
# scheme, and review the difference.
#   tests/languages/samples/regenerate-kinds.sh [BUILD_BIN_DIR]   (default: build/bin)
set -euo pipefail
samples=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$samples/../../../build/bin}" && pwd)
# The shipped languages themselves: build/bin keeps what a user changed there.
languages=$(cd "$samples/../../../data/System/Languages" && pwd)
for sample in "$samples"/*; do
  case "$sample" in *.kinds | */regenerate-kinds.sh) continue ;; esac
  extension=$(echo "${sample##*.}" | tr '[:upper:]' '[:lower:]')
  language=$(sed -n '/^\[FileAssociations\]/,/^\[/s/^'"$extension"'=//p' "$languages/Languages.ini" | tr -d '\r')
  if [ -z "$language" ]; then
    echo "regenerate-kinds: no language for $(basename "$sample")" >&2
    exit 1
  fi
  "$bin/norvik-highlight" --kinds "$languages/$language.syn" "$sample" >"$sample.kinds"
done
