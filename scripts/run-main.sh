#!/usr/bin/env bash
# Starts the environment's main job from a built tree. Until the environment's window exists,
# this shows the compiler at work on the example program: its tree, then its check results.
set -uo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/.."
narvoc="$build_dir/narvoc/narvoc"
example=examples/hello.nc

echo "== narvoc ast $example"
"$narvoc" ast "$example"
echo "== narvoc check $example"
"$narvoc" check "$example"
status=$?
[ "$status" -eq 0 ] && echo "(no errors)"
exit "$status"
