#!/usr/bin/env bash
# Starts the real desktop program under Xvfb (with a small window manager and a Japanese font),
# walks it through what a user does, and writes a screenshot of each step to docs/ (or to the
# folder given): the start-up warning, "Good Luck!", the main window, a menu, the about box, the
# dictionary selection and directory chooser, a build with "Finished!", the test search dialog
# and its results in the view, and the file selection of the generic build.
#   scripts/screenshots.sh [OUTPUT_DIR]
# The program runs with a profile and an index directory of its own in a temporary folder; the
# user's profile is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$(realpath -m "${1:-docs}")

scripts/setup.sh xvfb xauth xdotool imagemagick fonts-noto-cjk openbox
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target indexer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/config/indexer" "$work/index"
# The dictionary selection opens with the shipped samples, as a user who chose them before.
windows() { printf 'C:%s\\' "$(realpath "$1" | tr / '\\')"; }
printf '[FENGDIC]\r\nFileNames=FENG5*.*\r\nTech=FENTEC.TXT\r\nProper=FENGKOYU.TXT\r\nRyaku=FENGRYAK.TXT\r\nHoi=FENGHOI.TXT\r\nBiling=BILING.TXT\r\nDirectory=%s\r\nIndexDir=%s\r\n' \
  "$(windows samples/ej)" "$(windows "$work/index")" >"$work/config/indexer/INDEXER.INI"

export REPO=$repo OUT=$out WORK=$work
xvfb-run -a -s "-screen 0 1280x800x24" bash <<'SESSION'
set -euo pipefail
export XDG_CONFIG_HOME=$WORK/config LANG=C.UTF-8
[ -n "${TRACE:-}" ] && set -x
cd "$WORK"
openbox >/dev/null 2>&1 &
sleep 1

shot() { sleep 0.7; import -window root "$OUT/$1.png"; echo "wrote $OUT/$1.png"; }
wait_for() { xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -1; }
# Clicks at (x, y) pixels inside a window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }
# Clicks the middle of a control of a dialog drawn from its template. Arguments: the window, the
# template's width and height, and the control's x, y, width and height, all in dialog units;
# pixels per unit come from the window's size, as the template was drawn.
click_control() {
  local geometry width height
  geometry=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
  width=${geometry%x*}
  height=${geometry#*x}
  click "$1" $(( ($4 + $6 / 2) * width / $2 )) $(( ($5 + $7 / 2) * height / $3 ))
}
# The main window's menu bar, at the height of its titles: x of each title.
file_menu=28; build_menu=150; test_search=401; help_menu=459; bar_y=11

"$REPO/build/indexer/desktop/indexer" &
program=$!

warning=$(wait_for "試験中")
shot startup-warning
xdotool key Return
wait_for "^Windows アプリケーション INDEXER$" >/dev/null
shot good-luck
xdotool key Return

main=$(wait_for "Indexe - Windows")
shot main-window-empty
click "$main" $build_menu $bar_y
shot menu-index
xdotool key Escape

click "$main" $help_menu $bar_y
xdotool key Down Return
wait_for "INDEXER のバージョン情報" >/dev/null
shot about-box
xdotool key Return

# English-Japanese build through the dictionary selection.
click "$main" $build_menu $bar_y
xdotool key Down Return
dictionary=$(wait_for "インデックス作成")
shot dictionary-selection
# The directory chooser of the "参照" beside the dictionary directory box (button 127).
click_control "$dictionary" 295 208 185 160 30 14
wait_for "ﾃﾞｨﾚｸﾄﾘ名取得" >/dev/null
shot directory-chooser
xdotool key Escape
dictionary=$(wait_for "インデックス作成")
xdotool key Return
wait_for "^Windows アプリケーション INDEXER$" >/dev/null
shot build-finished
xdotool key Return

# Test search for "apple" in tag form.
click "$main" $test_search $bar_y
search=$(wait_for "動作試験用")
xdotool type apple
click_control "$search" 183 118 10 36 110 10   # the tag-form box
shot test-search
xdotool key Return
sleep 1
shot main-window

# A generic build over larger generated texts, to see the progress window at work.
mkdir -p "$WORK/texts"
for n in 1 2 3 4 5 6; do
  awk -v seed="$n" 'BEGIN { srand(seed); split("apple pie table index word the of and dictionary search file line", w, " ");
    for (i = 0; i < 250000; i++) { line = ""; for (j = 0; j < 12; j++) line = line w[int(rand() * 13) + 1] int(rand() * 500) " "; printf "%s\r\n", line } }' \
    >"$WORK/texts/TEXT$n.TXT"
done
to_windows() { printf 'C:%s\\' "$(printf '%s' "$1" | tr / '\\')"; }
click "$main" $build_menu $bar_y
xdotool key Down Down Down Return
wait_for "ファイル指定" >/dev/null
xdotool type "*.TXT"
xdotool key Tab
xdotool type "$(to_windows "$WORK/texts")"
xdotool key Tab Tab
xdotool type "$(to_windows "$WORK/index")"
shot file-selection
xdotool key Return
sleep 0.3
shot progress-window
wait_for "^Windows アプリケーション INDEXER$" >/dev/null
xdotool key Return

kill "$program" 2>/dev/null || true
SESSION
