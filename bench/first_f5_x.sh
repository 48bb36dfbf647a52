#!/bin/sh
# The first F5 of a session as a user makes it, by X events: narvodesk started on a new project (a
# window program, `narvoc new`) in a new HOME, F5 pressed as soon as the project shows in its window
# title (or DELAY seconds later), timed until the program's window is on the display. With "again"
# the same HOME is used a second time: the environment started anew, its Wine prefix ready and
# Wine's server ended. Each line: the mode, the delay, the milliseconds and the load average then.
# Run under Xvfb without a window manager:
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/first_f5_x.sh BUILD_DIR [RUNS] [DELAY]
# NARVO_OBJECT_SEED and NARVO_WINEPREFIX_SEED name the prepared objects and prefix (else the build
# folder's, as narvodesk finds them). Needs xdotool.
set -eu
build=$(cd "$1" && pwd)
runs=${2:-5}
delay=${3:-0}
narvodesk="$build/shell/narvodesk"
narvoc="$build/narvoc/narvoc"

now() { date +%s%3N; }

# Waits until the command succeeds, at most $1 seconds; false when it never did.
wait_for() {
    limit=$(($(now) + $1 * 1000))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(now)" -lt "$limit" ] || return 1
        sleep 0.02
    done
}

titled() { xdotool search --onlyvisible --pid "$1" --name "$2"; }
program_window() { xdotool search --onlyvisible --name '^计时$'; }

# One session in HOME $1: the time from F5 to the program's window, printed with the mode $2.
session() {
    home=$1
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" TMPDIR="$home/tmp"
    load=$(cut -d' ' -f1 /proc/loadavg)
    "$narvodesk" "$home/计时/计时.nqproj" >"$home/narvodesk.log" 2>&1 &
    pid=$!
    if ! wait_for 60 titled "$pid" '计时'; then
        echo "$2 $delay: the project never showed" >&2
        kill "$pid"
        return 1
    fi
    window=$(titled "$pid" '计时' | head -n 1)
    sleep "$delay"
    xdotool windowfocus --sync "$window"
    start=$(now)
    xdotool key --window "$window" F5
    if wait_for 120 program_window; then
        echo "$2 delay=${delay}s $(($(now) - start)) ms load=$load"
    else
        echo "$2 $delay: no program window" >&2
    fi
    WINEPREFIX="$home/.local/share/narvodesk/wineprefix" wineserver -k 2>/dev/null || :
    kill "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
    WINEPREFIX="$home/.local/share/narvodesk/wineprefix" wineserver -k 2>/dev/null || :
    sleep 1
}

export NQ_IDE_SKIP_AUTO_UPDATE=1
unset NARVO_WINEPREFIX NARVO_OBJECT_CACHE || :
for run in $(seq "$runs"); do
    home=$(mktemp -d)
    mkdir -p "$home/tmp"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$narvoc" new "$home" 计时 >/dev/null
    session "$home" fresh
    session "$home" again
    [ -n "${KEEP_HOME:-}" ] && echo "kept $home" >&2 || rm -rf "$home"
done
