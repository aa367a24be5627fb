#!/usr/bin/env bash
# The test command: installs what is needed, builds, checks the format, starts a
# throw-away PostgreSQL for the server tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
build_dir=${BUILD_DIR:-build}
if [ -f scripts/test-postgres.sh ]; then
    # shellcheck source=/dev/null
    source scripts/test-postgres.sh
    start_test_postgres
    trap stop_test_postgres EXIT
fi
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" "$@"
