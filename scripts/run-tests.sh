#!/usr/bin/env bash
# Builds (installing what is missing) and runs the whole test suite. Without a
# display (CI, a terminal over SSH) the tests run inside a virtual X server, so
# the tests that take pictures of the screens get a real OpenGL surface.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cd "${VINTREL_BUILD_DIR:-build}"
ctest_command=(ctest --output-on-failure --parallel "$(nproc)" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_command[@]}"
fi
exec "${ctest_command[@]}"
