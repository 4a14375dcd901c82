#!/usr/bin/env bash
# Builds (installing what is missing) and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${VINTREL_BUILD_DIR:-build}/src/app/vintrel" "$@"
