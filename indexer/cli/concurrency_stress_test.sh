#!/usr/bin/env bash
# Stress test of indexer-cli between processes, on small generated data:
#   1. 100 searches in a loop while the same index is rebuilt, again and again, from other
#      sources through the same profile: each search prints exactly the lines of the old index
#      or of the new one, or is refused with the lock's message; never a torn or wrong line;
#   2. two builds through one profile into two directories, started together, many times: a
#      build that says success leaves exactly the index of that build alone, and one that is
#      refused leaves its directory as it was.
# Usage: concurrency_stress_test.sh PATH-TO-indexer-cli
set -euo pipefail

cli=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/indexer-stress.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config"  # the user's own profile is never touched

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Sources: lines of filler words, and now and then a line with the word "needle" whose text
# names the set and the line, so that a line read at an offset of the other set shows at once.
# The two sets differ in line lengths, so the offsets of one are never those of the other.
make_sources() {  # DIRECTORY NAME FILES LINES STEP
  mkdir -p "$1"
  for ((file = 0; file < $3; file++)); do
    awk -v name="$2" -v file="$file" -v lines="$4" -v step="$5" 'BEGIN {
      srand(file * 7 + length(name));
      for (i = 1; i <= lines; i++) {
        if (i % step == 0) {
          printf "needle %s file %d line %d end\r\n", name, file, i;
        } else {
          n = 3 + int(rand() * 9);
          text = "";
          for (w = 0; w < n; w++) text = text sprintf("w%s%d ", substr(name, 1, 1), int(rand() * 5000));
          printf "%s\r\n", text;
        }
      }
    }' > "$1/F$file.TXT"
  done
}
make_sources old old 3 4000 37
make_sources new new 2 5000 53
mkdir idx

build() {  # PROFILE SOURCES INDEX
  "$cli" --profile "$1" --quiet build generic --dir "$2" --files '*.TXT' --index-dir "$3"
}
search() {  # PROFILE
  "$cli" --profile "$1" --quiet search --tag needle
}

# What a search prints for each index, each built alone.
build P.INI new idx 2> /dev/null || fail "the build of the new sources failed"
search P.INI > expected-new || fail "the search of the new index failed"
build P.INI old idx 2> /dev/null || fail "the build of the old sources failed"
search P.INI > expected-old || fail "the search of the old index failed"
[ -s expected-old ] && [ -s expected-new ] || fail "the expected results are empty"
cmp -s expected-old expected-new && fail "the two indexes give the same lines"

# 1. Rebuilds in the background, searches in the foreground.
touch rebuilding
(
  sources=new
  while [ -e rebuilding ]; do
    build P.INI "$sources" idx 2>> rebuild-errors || true
    if [ "$sources" = new ]; then sources=old; else sources=new; fi
  done
) &
rebuilder=$!
old_count=0 new_count=0 refused=0
for ((i = 0; i < 100; i++)); do
  status=0
  search P.INI > out 2> err || status=$?
  if [ "$status" -eq 0 ] && cmp -s out expected-old; then
    old_count=$((old_count + 1))
  elif [ "$status" -eq 0 ] && cmp -s out expected-new; then
    new_count=$((new_count + 1))
  elif [ "$status" -eq 1 ] && grep -q "^error: a build, merge, word list or dump is .* (waited 5 seconds); try again when it has finished$" err; then
    refused=$((refused + 1))
  else
    echo "search $i: exit $status" >&2
    cat err >&2
    diff out expected-old | head -5 >&2 || true
    rm -f rebuilding
    wait "$rebuilder" || true
    fail "a search printed lines of neither index"
  fi
done
rm -f rebuilding
wait "$rebuilder"
echo "searches during rebuilds: $old_count of the old index, $new_count of the new, $refused refused"
# The rebuilds themselves may only have been refused for searches still reading.
if grep "^error:" rebuild-errors | grep -v "^error: searches are still reading" | grep -q .; then
  cat rebuild-errors >&2
  fail "a rebuild failed otherwise than by waiting for searches"
fi

# 2. Two builds through one profile.
mkdir -p alone-old alone-new
build ALONE-OLD.INI old alone-old 2> /dev/null || fail "a lone build failed"
build ALONE-NEW.INI new alone-new 2> /dev/null || fail "a lone build failed"
same_index() {  # DIRECTORY REFERENCE
  diff -r --exclude='.*' "$1" "$2" > /dev/null
}
both=0 one=0
for ((round = 0; round < 10; round++)); do
  rm -rf dx dy
  mkdir dx dy
  status_x=0 status_y=0
  build TWO.INI old dx 2> err-x &
  first=$!
  build TWO.INI new dy 2> err-y || status_y=$?
  wait "$first" || status_x=$?
  for side in x y; do
    if [ "$side" = x ]; then status=$status_x dir=dx reference=alone-old; else status=$status_y dir=dy reference=alone-new; fi
    if [ "$status" -eq 0 ]; then
      same_index "$dir" "$reference" || fail "round $round: build $side said success, but its index is not that of the build alone"
    elif [ "$status" -eq 1 ] && grep -q "^error: another build, merge, word list or dump is using the profile .*TWO.INI; try again when it has finished$" "err-$side"; then
      [ -z "$(ls -A "$dir")" ] || fail "round $round: refused build $side left files in $dir"
    else
      cat "err-$side" >&2
      fail "round $round: build $side ended with $status"
    fi
  done
  if [ "$status_x" -eq 0 ] && [ "$status_y" -eq 0 ]; then both=$((both + 1)); else one=$((one + 1)); fi
done
echo "two builds through one profile: $one rounds with one refused, $both with both in turn"
echo "PASS"
