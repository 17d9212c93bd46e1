#!/usr/bin/env bash
# Starts the real desktop program under Xvfb (with a small window manager and a Japanese font),
# walks it through what a person does with the mouse and the keyboard, checks what they would
# check, and writes a screenshot of each step to docs/ (or to the folder given):
#   - the start-up warning, "Good Luck!", the main window, a menu, the about box;
#   - the dictionary selection and the directory chooser, a build with "Finished!", whose index
#     must be byte for byte the one indexer-cli makes from the same values;
#   - a test search for "apple" and its lines, then one for "hello", which has no letter index
#     file: the view must be empty (no line, no scroll bar);
#   - the search (Ctrl+F) of the pattern "*e" in tag form without the lines that begin "* ": the
#     lines of the view, copied with Ctrl+A and Ctrl+C, must be those indexer-cli lists for the
#     same search;
#   - File Open of a sample dictionary (the Japanese file prompt), its lines in the view, then
#     Ctrl+S: the dictionary's bytes must be unchanged;
#   - File Open of a text of 200,000 lines, Ctrl+End: the last line must be the one at the bottom
#     (clicked there and copied with Ctrl+C, it must read back from the clipboard);
#   - a long generic build with its progress window, stopped with "中止": the message must come,
#     and the index directory must hold no letter index file, temporary or spill file.
# A check that fails ends the script with an error.
#   scripts/screenshots.sh [OUTPUT_DIR]
#
# The program works in a folder a person would have, /home/hanako: an empty file system of its
# own (tmpfs), mounted on /home in a mount namespace that only this run sees (unshare), so
# nothing on the machine changes and the user's own profile is never touched. Where namespaces
# are not allowed, or the checkout itself lies under /home, the folder is the run's temporary
# folder instead.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$(realpath -m "${1:-docs}")

if [ -z "${INDEXER_SCREENSHOTS_HOME:-}" ]; then
  scripts/setup.sh xvfb xauth x11-utils xdotool xclip imagemagick fonts-noto-cjk openbox
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target indexer indexer-cli
  namespace=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
  if [[ "$repo" != /home/* && "$out" != /home/* ]] && "${namespace[@]}" true 2>/dev/null; then
    export INDEXER_SCREENSHOTS_HOME=/home/hanako
    exec "${namespace[@]}" "$0" "$out"
  fi
  echo "no mount namespace for /home: the program works in the run's temporary folder" >&2
  export INDEXER_SCREENSHOTS_HOME=temporary
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$INDEXER_SCREENSHOTS_HOME" = /home/hanako ]; then
  # Only this namespace sees it; it goes with the namespace. Nothing of the checkout is in it.
  mount -t tmpfs -o size=1g tmpfs /home
  home=/home/hanako
else
  home=$work/home/hanako
fi
mkdir -p "$out" "$home/.config/indexer" "$home/dic" "$home/index/ej" "$home/index/texts" \
         "$home/texts"
cp -r "$repo/samples/ej" "$home/dic/ej"
windows() { printf 'C:%s\\' "$(printf '%s' "$1" | tr / '\\')"; }
# The dictionary selection opens with the samples, as for a person who chose them before.
printf '[FENGDIC]\r\nFileNames=FENG5*.*\r\nTech=FENTEC.TXT\r\nProper=FENGKOYU.TXT\r\nRyaku=FENGRYAK.TXT\r\nHoi=FENGHOI.TXT\r\nBiling=BILING.TXT\r\nDirectory=%s\r\nIndexDir=%s\r\n' \
  "$(windows "$home/dic/ej")" "$(windows "$home/index/ej")" >"$home/.config/indexer/INDEXER.INI"
# A result of 200,000 lines, its last one known.
awk 'BEGIN { for (i = 1; i < 200000; i++) printf "line %06d: apple pie, table, index\r\n", i;
             printf "LAST LINE 200000\r\n" }' >"$home/results.txt"
# Texts large enough that a generic build takes a while: 16 files of 15 MB.
for n in 1 2; do
  awk -v seed="$n" 'BEGIN { srand(seed); split("apple pie table index word the of and dictionary search file line", w, " ");
    for (i = 0; i < 250000; i++) { line = ""; for (j = 0; j < 12; j++) line = line w[int(rand() * 13) + 1] int(rand() * 500) " "; printf "%s\r\n", line } }' \
    >"$home/texts/TEXT$n.TXT"
done
for n in $(seq 3 16); do cp "$home/texts/TEXT$((n % 2 + 1)).TXT" "$home/texts/TEXT$n.TXT"; done

export REPO=$repo OUT=$out HOME=$home
xvfb-run -a -s "-screen 0 1280x800x24" bash <<'SESSION'
set -euo pipefail
export XDG_CONFIG_HOME=$HOME/.config LANG=C.UTF-8
[ -n "${TRACE:-}" ] && set -x
cd "$HOME"
openbox >/dev/null 2>&1 &
sleep 1

fail() {
  local screen=${TMPDIR:-/tmp}/indexer-screenshots-failure.png
  import -window root "$screen" 2>/dev/null || true
  echo "screenshots: check failed: $* (the screen then: $screen)" >&2
  exit 1
}
shot() { sleep 0.7; import -window root "$OUT/$1.png"; echo "wrote $OUT/$1.png"; }
# The id of the window named `$1` (a regular expression), once it is there. Searched again and
# again: a search fails outright when a window goes away while it looks at it.
wait_for() {
  local id=
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) || true
    if [ -n "$id" ]; then echo "$id"; return; fi
    sleep 0.2
  done
  fail "no window named '$1' appeared"
}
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
# The number of colours in the main window's view on the screenshot `$1`: the window less its
# menu bar, with a margin of a few pixels all round (xwininfo tells where the window is on the
# screen; xdotool counts the frame in twice).
view_colours() {
  local x y width height
  read -r x y width height < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { print x, y, w, h }')
  convert "$OUT/$1.png" -crop "$((width - 8))x$((height - 34))+$((x + 4))+$((y + 30))" +repage \
    -format %k info:
}
# Opens a file through File Open: Ctrl+O, the path typed into the prompt (a screenshot of it
# named `$2`, when given), Enter.
open_file() {
  xdotool windowactivate --sync "$main" key ctrl+o
  wait_for "^開く$" >/dev/null
  sleep 0.5
  xdotool type --delay 20 "$1"
  if [ -n "${2:-}" ]; then shot "$2"; fi
  xdotool key Return
  sleep 1.5
}
# The main window's menu bar, at the height of its titles: x of each title.
file_menu=28; build_menu=150; test_search=401; help_menu=503; bar_y=11

"$REPO/build/indexer/desktop/indexer" &
program=$!

wait_for "試験中" >/dev/null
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
sleep 0.5
xdotool windowactivate --sync "$dictionary" key Return
wait_for "^Windows アプリケーション INDEXER$" >/dev/null
shot build-finished
xdotool key Return
[ -f "$HOME/index/ej/\$\$TMP\$\$.A" ] || fail "the build made no letter index file"
# indexer-cli, given the same values, makes the same index, byte for byte.
mkdir -p "$HOME/index/ej-cli"
"$REPO/build/indexer/cli/indexer-cli" --quiet --profile "$HOME/.config/indexer-cli/INDEXER.INI" build ej \
  --dir "$HOME/dic/ej" --general 'FENG5*.*' --tech FENTEC.TXT --proper FENGKOYU.TXT \
  --abbrev FENGRYAK.TXT --supplement FENGHOI.TXT --bilingual BILING.TXT \
  --index-dir "$HOME/index/ej-cli" 2>/dev/null || fail "indexer-cli could not build the samples"
for file in "$HOME"/index/ej/'$$TMP$$'.* "$HOME/index/ej/wordlist.qvx" "$HOME/index/ej/qvxindex.ini"; do
  cmp -s "$file" "$HOME/index/ej-cli/${file##*/}" ||
    fail "the window and indexer-cli made different ${file##*/}"
done

# Test search for "apple" in tag form, then for "hello", which no index file holds.
click "$main" $test_search $bar_y
search=$(wait_for "動作試験用")
xdotool type apple
click_control "$search" 183 118 10 36 110 10   # the tag-form box
shot test-search
xdotool key Return
sleep 1
shot main-window
[ "$(view_colours main-window)" -gt 1 ] || fail "the view shows nothing after the search for apple"
click "$main" $test_search $bar_y
wait_for "動作試験用" >/dev/null
xdotool type hello
xdotool key Return
sleep 1
shot search-nothing
[ "$(view_colours search-nothing)" -eq 1 ] ||
  fail "the view is not empty after a search that found nothing"

# The search: Ctrl+F, a pattern, the lines that begin "* " left out, in tag form.
xdotool windowactivate --sync "$main" key ctrl+f
search=$(wait_for "^検索$")
xdotool type '*e'
# A check box takes clicks on its box and its text only: the click is near their left.
click_control "$search" 233 150 18 59 20 10     # "* で始まる行"
# The tag-form box is checked: the test searches above left it so in the profile.
shot search-dialog
xdotool key Return
sleep 1
shot search-results
[ "$(view_colours search-results)" -gt 1 ] || fail "the view shows nothing after the search for *e"
xdotool windowactivate --sync "$main" key ctrl+a ctrl+c
sleep 0.5
xclip -selection clipboard -o | tr -d '\r' >"$HOME/copied.txt"
"$REPO/build/indexer/cli/indexer-cli" --quiet --profile "$XDG_CONFIG_HOME/indexer/INDEXER.INI" \
  search --tag --type general,bilingual,japanese-english '*e' >"$HOME/listed.txt" ||
  fail "indexer-cli could not search *e"
cmp -s "$HOME/copied.txt" "$HOME/listed.txt" ||
  fail "the window's lines of the search for *e are not those of indexer-cli"

# A sample dictionary opened: its lines in the view; Ctrl+S leaves its bytes as they are.
open_file "$HOME/dic/ej/FENG5A.TXT" file-open
shot open-dictionary
xdotool key ctrl+s
sleep 1
cmp -s "$HOME/dic/ej/FENG5A.TXT" "$REPO/samples/ej/FENG5A.TXT" ||
  fail "Ctrl+S changed the dictionary that was opened"

# 200,000 lines: Ctrl+End reaches the last, which is drawn at the bottom of the view.
open_file "$HOME/results.txt"
xdotool key ctrl+End
shot large-result-end
eval "$(xdotool getwindowgeometry --shell "$main")"
click "$main" 60 $((HEIGHT - 8))   # the bottom line of the view
xdotool key ctrl+c
sleep 0.5
last=$(xclip -selection clipboard -o | tr -d '\r')
[ "$last" = "LAST LINE 200000" ] || fail "the line at the bottom after Ctrl+End is '$last'"

# A generic build over large texts, stopped with "中止" in its progress window.
click "$main" $build_menu $bar_y
xdotool key Down Down Down Return
wait_for "ファイル指定" >/dev/null
xdotool type "*.TXT"
xdotool key Tab
xdotool type "$HOME/texts"
xdotool key Tab Tab
xdotool type "$HOME/index/texts"
shot file-selection
xdotool key Return
progress=$(wait_for "処理中")
sleep 1
shot progress-window
click_control "$progress" 230 124 175 102 45 14   # 中止
wait_for "^Windows アプリケーション INDEXER$" >/dev/null
shot build-stopped
xdotool key Return
for file in "$HOME"/index/texts/* "$HOME"/index/texts/.*; do
  name=${file##*/}
  case $name in
    . | .. | IDX_TEST.* | qvxindex.ini | .indexer-lock | .indexer-read-lock | .qvxindex.ini.lock) ;;
    *) fail "the stopped build left $name in the index directory" ;;
  esac
done

kill "$program" 2>/dev/null || true
echo "screenshots: every check passed"
SESSION
