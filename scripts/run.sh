#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in host on its shipped defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/bin/orvanta-host "$@"
