#!/usr/bin/env bash
# The world behind the main screen headless: at player level 4 the Village's part shows; a drag
# held at half a panel towards the Challenges (frame 240, 4 s) shows the camera halfway between
# the two parts (the Village's green scenery at the left edge, the dark gap between the parts in
# the middle, the Challenges' pink at the right edge); released, the strip snaps on and the
# camera settles on the Challenges' part (frame 360, 6 s). A second run saves the same bytes.
#   metagame_world_test.sh GAME FIXTURE
set -euo pipefail
game=$1
fixture=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
source "$(dirname "$0")/../apps/no_chest_title_data.sh"
no_chest_title_data "$d/title-data.json"

for run in 1 2; do
  if ! "$game" --headless --metagame-tutorial off --title-data "$d/title-data.json" --player-level 4 --audio silent --data-dir "$d/data$run" --input "$fixture" \
       --screenshots "$d/shots$run" --screenshot-at 4,6 --frames 400 >"$d/out$run.txt" 2>&1; then
    tail -n 20 "$d/out$run.txt"
    echo "FAIL: run $run exited with an error"
    exit 1
  fi
  if grep -q 'Environment:' "$d/out$run.txt"; then
    grep 'Environment:' "$d/out$run.txt"
    echo "FAIL: run $run: the environment reported a problem"
    exit 1
  fi
  for f in frame_000240.png frame_000360.png; do
    [ -s "$d/shots$run/$f" ] || { echo "FAIL: run $run saved no $f"; exit 1; }
  done
done
cmp "$d/shots1/frame_000240.png" "$d/shots2/frame_000240.png"
cmp "$d/shots1/frame_000360.png" "$d/shots2/frame_000360.png"

# The colour classes at points of the saved frames (8-bit RGB or RGBA PNGs).
python3 - "$d/shots1/frame_000240.png" "$d/shots1/frame_000360.png" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    pos, chunks, width, height, kind = 8, [], 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and kind in (2, 6), 'unexpected PNG format'
        elif tag == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(chunks))
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

def kind(rgb):
    r, g, b = rgb
    if max(rgb) < 70: return 'dark'
    if g > r and g > b: return 'green'
    if r > g and b > g: return 'pink'
    return 'other'

half, settled = read_png(sys.argv[1]), read_png(sys.argv[2])
checks = [('held at half: left edge', half(20, 700), 'green'), ('held at half: middle', half(540, 700), 'dark'),
          ('held at half: right edge', half(1060, 700), 'pink'), ('settled: middle', settled(540, 700), 'pink'),
          ('settled: left edge', settled(20, 700), 'pink')]
bad = [f'{name}: {rgb} is {kind(rgb)}, not {want}' for name, rgb, want in checks if kind(rgb) != want]
for line in bad: print('FAIL:', line)
sys.exit(1 if bad else 0)
PY
echo PASS
