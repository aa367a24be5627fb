#!/usr/bin/env bash
# The run command. For now it installs and builds; the main job (server, host
# and module writing the demo pay slips) comes as the program grows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
echo "run: built into ${BUILD_DIR:-build}/"
