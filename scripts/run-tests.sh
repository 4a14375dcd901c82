#!/usr/bin/env bash
# Builds (installing what is missing) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cd "${VINTREL_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)" "$@"
