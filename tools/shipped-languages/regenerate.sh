#!/usr/bin/env bash
# Writes the shipped languages' .syn files (data/System/Languages/) from their definitions
# in ShippedSchemes.cpp. Run after changing a definition, review the difference, and then
# regenerate the samples' token kinds (tests/languages/samples/regenerate-kinds.sh).
#   tools/shipped-languages/regenerate.sh [BUILD_BIN_DIR]   (default: build/bin)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../build/bin}" && pwd)
"$bin/norvik-shipped-languages" "$here/../../data/System/Languages"
