#!/bin/sh
# Usage: scripts/prepare-objects.sh BUILD_DIR
#
# Makes the prepared objects of a build tree, BUILD_DIR/prepared-objects: what every program of
# the default tool chain (x64, and x86 where its compiler is installed; release and debug) shares,
# compiled once here so that a user's first build takes it instead of compiling it (builds seed
# their object cache from this folder); and BUILD_DIR/prepared-wineprefix, the Wine prefix a
# user's first run copies.
# A new window project and a new console project are built, then built again after each of two
# one-line changes (new each run), which has the precompiled headers made or taken as well; their
# object cache (the runtime's objects, the precompiled headers, the short import libraries and the
# link lines) becomes the folder. The user's own units of these projects stay in it too, at no cost. A split build
# compiles the whole runtime whatever controls a window has, so the window project's runtime
# object serves every window program of the configuration.
set -eu

build=$(cd "$1" && pwd)
narvoc="$build/narvoc/narvoc"
target="$build/prepared-objects"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export TMPDIR="$scratch/tmp"
export XDG_CONFIG_HOME="$scratch/config"
# A loaded machine (make runs it beside other builds) must not make a build run out of time.
export NARVO_MINGW_TIME_LIMIT=900
unset NARVO_MINGW_PREFIX NQ_IDE_ENABLE_FRAMEWORK_SPLIT || true
# What an earlier run prepared and is still the same is linked from there, not compiled again.
if [ -d "$target" ]; then
    export NARVO_OBJECT_SEED="$target"
else
    unset NARVO_OBJECT_SEED || true
fi
mkdir -p "$TMPDIR"

prepare() {
    kind=$1
    config=$2
    platform=$3
    name="$kind-$config-$platform"
    project="$scratch/$name"
    "$narvoc" new "$scratch" "$name" --kind "$kind" >/dev/null
    main="$project/source/main.nc"
    "$narvoc" build "$project" --config "$config" --platform "$platform" >"$scratch/$name.log" 2>&1 || {
        cat "$scratch/$name.log" >&2
        return 1
    }
    # Two changes of their own each run, so their unit is compiled even when the set before had
    # everything: a build takes only the precompiled headers its units read, and makes one the
    # second time one is asked for, so after the second change the set holds them.
    for change in 1 2; do
        printf '\n函数 预备%s() 整数 {\n    返回 %s\n}\n' "$change" "$(od -An -N3 -tu4 /dev/urandom | tr -d ' ')" >>"$main"
        "$narvoc" build "$project" --config "$config" --platform "$platform" >>"$scratch/$name.log" 2>&1 || {
            cat "$scratch/$name.log" >&2
            return 1
        }
    done
}

# The Wine prefix programs run in, set up as the environment sets up a user's (the fonts, the code
# pages of a Chinese Windows), made beside the builds: a user's first run copies it instead of
# waiting for Wine's set-up. Made once (narvodesk ends at once where it is complete); none where
# narvodesk or Wine is missing.
narvodesk="$build/shell/narvodesk"
prefix_pid=""
if [ -x "$narvodesk" ] && command -v wine >/dev/null 2>&1; then
    NARVO_WINEPREFIX="$build/prepared-wineprefix" WINEDEBUG=-all nice "$narvodesk" --prepare-program-host \
        >"$scratch/wineprefix.log" 2>&1 &
    prefix_pid=$!
fi

# The 32-bit set as well where its compiler is installed.
platforms=x64
if command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || command -v i686-w64-mingw32-g++ >/dev/null 2>&1; then
    platforms="x64 x86"
fi

# The two configurations side by side: each build uses the processors it can get. Each platform
# fills a cache of its own, which keeps all its precompiled headers (a user's cache keeps the six
# used last); the caches are joined afterwards (their entries' names are their keys).
for platform in $platforms; do
    export NARVO_OBJECT_CACHE="$scratch/objects-$platform"
    mkdir -p "$NARVO_OBJECT_CACHE"
    for kind in gui console; do
        prepare "$kind" release "$platform" &
        release=$!
        prepare "$kind" debug "$platform"
        wait "$release"
    done
done

if [ -n "$prefix_pid" ] && ! wait "$prefix_pid"; then
    echo "no prepared Wine prefix: a user's first run sets one up" >&2
    cat "$scratch/wineprefix.log" >&2
fi

rm -rf "$target.new"
mkdir -p "$target.new"
for platform in $platforms; do
    # Linked where the two lie on one file system (a precompiled header runs to hundreds of
    # megabytes), else copied.
    cp -a -l -f "$scratch/objects-$platform/." "$target.new/" 2>/dev/null \
        || cp -a -f "$scratch/objects-$platform/." "$target.new/"
done
touch "$target.new/.prepared"
rm -rf "$target"
mv "$target.new" "$target"
echo "prepared objects: $target"
