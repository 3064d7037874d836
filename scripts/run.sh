#!/usr/bin/env bash
# Starts the built Quenda. Without a display (a server, a container, CI), it runs on a virtual
# X server so the windows exist all the same.
set -euo pipefail
build_dir=${1:-build}
program="$build_dir/bin/quenda"
if [ ! -x "$program" ]; then
  echo "Quenda is not built: $program is missing" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "No display (DISPLAY is empty) and no xvfb-run to make one: install xvfb (scripts/install-deps.sh --desktop)" >&2
  exit 1
fi
echo "No display: starting Quenda on a virtual X server (xvfb-run)" >&2
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$program"
