#!/usr/bin/env bash
# Starts the environment's main job from a built tree. Until the environment's window exists,
# this shows the compiler at work on the example program.
set -euo pipefail
build_dir=${1:-build}
cd "$(dirname "$0")/.."
example=examples/hello.nc
for cmd in ast check; do
  if "$build_dir/narvoc/narvoc" 2>&1 | grep -q "narvoc $cmd "; then
    echo "== narvoc $cmd $example"
    "$build_dir/narvoc/narvoc" "$cmd" "$example" || true
  fi
done
echo "== narvoc tokens $example"
exec "$build_dir/narvoc/narvoc" tokens "$example"
