#!/usr/bin/env bash
# Starts the environment from a built tree: narvodesk, in its frameless window, on the display.
# Without a display it shows the window on a virtual one (xvfb-run) and saves pictures of it, its
# skins and its dialogs, and prints the path of the window's picture.
set -uo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/.."

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build_dir/shell/narvodesk"
fi

picture_dir=$(mktemp -d "${TMPDIR:-/tmp}/narvodesk-screenshot.XXXXXX")
echo "No display: the window is drawn on a virtual screen and saved as pictures in $picture_dir." >&2
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/tests/shell/shell_screenshot" "$picture_dir"
