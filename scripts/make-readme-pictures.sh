#!/usr/bin/env bash
# Makes the README's two pictures in docs/images/ from a built tree (default build/, as `make run`
# leaves it), on virtual screens, so that they show what the environment shows today:
#   narvodesk.png      the environment, drawn by `make run`'s own screenshot mode
#                      (scripts/run-main.sh without a display)
#   first-program.png  the README's first program (a window with a button and a label whose click
#                      handler sets the label), built and run by `narvoc run` under Wine, after
#                      its button was clicked; found with xdotool and captured with xwd, as the
#                      end-to-end tests capture program windows
# Needs xvfb-run, wine, xdotool and xwd (scripts/install-deps.sh installs them) and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
narvoc=$build/narvoc/narvoc
images=$root/docs/images
# How long the program may take to show its window (the first run may make the Wine prefix).
wait_seconds=${NARVO_PICTURE_WAIT:-300}

work=$(mktemp -d "${TMPDIR:-/tmp}/readme-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"

# An X window dump (xwd's ZPixmap of a true-colour window, three or four bytes a pixel) as an
# RGB PNG, with Python's standard library only.
xwd_to_png() {
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
fields = struct.unpack('>25I', data[:100])
header_size, pixmap_format, width, height = fields[0], fields[2], fields[4], fields[5]
byte_order, bytes_per_line, visual_class = fields[7], fields[12], fields[13]
masks, ncolors = fields[14:17], fields[19]
# Xvfb's root window reports 24 bits a pixel in four bytes, and its visual is no TrueColor (4):
# the bytes a line tell the step, and only a true-colour window's pixels are their colours.
step = bytes_per_line // width if width else 0
if pixmap_format != 2 or visual_class != 4 or step not in (3, 4):
    sys.exit('xwd_to_png: only ZPixmap dumps of a true-colour window, three or four bytes a pixel')
pixels = data[header_size + 12 * ncolors:]
order = 'little' if byte_order == 0 else 'big'
shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
rows = bytearray()
for y in range(height):
    rows.append(0)
    line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
    for x in range(0, width * step, step):
        value = int.from_bytes(line[x:x + step], order)
        rows += bytes((value & mask) >> shift for mask, shift in zip(masks, shifts))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) \
    + chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
PYTHON
}

# The environment: the picture of its window that `make run` saves when there is no display.
shot=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/scripts/run-main.sh" "$build" | tail -n 1)
if [ ! -f "$shot" ]; then
    echo "make-readme-pictures: the screenshot mode saved no picture" >&2
    exit 1
fi
cp "$shot" "$images/narvodesk.png"
rm -rf "$(dirname "$shot")"
echo "$images/narvodesk.png"

# The first program, as the README's steps leave it: a new window project; a button and a label
# dropped into the window's client area (the designer's default sizes and texts); the button's
# double click appends its click handler to main.nc, where one line sets the label.
"$narvoc" new "$work" 你好 > /dev/null
project=$work/你好
python3 - "$project/ui/主窗口.nui" <<'PYTHON'
import json, sys
path = sys.argv[1]
document = json.load(open(path, encoding='utf-8'))
window = document['components'][0]
# The client area starts below the title bar the canvas draws (30 pixels).
left, top = window['x'], window['y'] + 30
document['components'] += [
    {'id': '按钮1', 'originalName': '按钮1', 'type': 4, 'x': left + 40, 'y': top + 40, 'width': 80, 'height': 28,
     'locked': False, 'properties': {'name': '按钮1', 'text': '按钮1', 'visible': True, 'enabled': True},
     'eventHandlers': {'单击': '函数 按钮1.单击()'}},
    {'id': '标签1', 'originalName': '标签1', 'type': 5, 'x': left + 40, 'y': top + 100, 'width': 80, 'height': 25,
     'locked': False, 'properties': {'name': '标签1', 'text': '标签', 'textAlign': '左对齐', 'verticalAlign': '居中',
                                     'visible': True, 'enabled': True},
     'eventHandlers': {}},
]
json.dump(document, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)
PYTHON
printf '\n函数 按钮1.单击() {\n\t标签1.标题 = "你好"\n}\n' >> "$project/source/main.nc"
# Built ahead, so that the wait for the window below is the program's start alone.
"$narvoc" build "$project/你好.nqproj" > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

# On a virtual screen: `narvoc run` starts the program under Wine; the window titled as the
# project is found, its button clicked (at the middle of the button, relative to the client
# area), and the window dumped once two dumps a second apart agree; then it is closed.
export project narvoc work wait_seconds
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$narvoc" run "$project/你好.nqproj" > "$work/run.log" 2>&1 &
    run=$!
    end=$(( $(date +%s) + wait_seconds ))
    win=""
    while [ -z "$win" ]; do
        win=$(xdotool search --onlyvisible --name "^你好\$" 2>/dev/null | head -n 1 || true)
        if [ -z "$win" ]; then
            if [ "$(date +%s)" -ge "$end" ] || ! kill -0 $run 2>/dev/null; then
                kill $run 2>/dev/null; echo "no program window" >&2; cat "$work/run.log" >&2; exit 1
            fi
            sleep 0.2
        fi
    done
    xdotool mousemove --window "$win" 80 54 click 1
    for second in 1 2 3 4 5 6 7 8 9 10; do
        sleep 1
        xwd -id "$win" -silent -out "$work/next.xwd"
        if [ -f "$work/program.xwd" ] && cmp -s "$work/program.xwd" "$work/next.xwd"; then break; fi
        mv "$work/next.xwd" "$work/program.xwd"
    done
    xdotool windowfocus --sync "$win" key alt+F4 || true
    for second in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 $run 2>/dev/null || break
        sleep 1
    done
    kill $run 2>/dev/null || true
    wait $run || true
'
xwd_to_png "$work/program.xwd" "$images/first-program.png"
echo "$images/first-program.png"
