#!/usr/bin/env bash
# End-to-end benchmark of indexer-cli on a large real dictionary, with its peers measured in the
# same run. See bench/e2e/README.md for what is measured and how to read the table.
#
#   bench/e2e/run.sh [--cli PATH] [--work DIR] [--edict FILE] [--words "W1 W2 ..."]
#                    [--generic-words "W1 W2 ..."] [--patterns "P1 P2 ..."] [--prefix P]
#                    [--runs N] [--no-setup] [--keep]
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
here="$repo/bench/e2e"
cli="$repo/build/indexer/cli/indexer-cli"
work="$repo/build/bench-e2e"
edict=/usr/share/edict/edict
dictionaries=/usr/share/edict
words="water time abandon zebra"
# Five common and five rare words for the searches of the generic build.
generic_words="of to person water time abandon zebra glacier violin volcano"
# Patterns matched against the whole word list of the generic index, and a prefix that 20 of its
# words begin with.
patterns="*tion *ment* *a?e*s"
prefix=atom
runs=5
setup=1
keep=0

usage() {
  cat <<'EOF'
Usage: bench/e2e/run.sh [OPTIONS]

Converts Debian's EDICT into a Japanese-English and an English-Japanese dictionary in Shift-JIS,
then measures, side by side: indexer-cli build ej / build je (wall time, peak memory), SQLite FTS5
loading the same lines, indexer-cli search against grep -w -n for a few words, and cat of the input
as the floor. Then a generic build over several real dictionaries (EDICT, ENAMDICT, KANJIDIC,
COMPDIC, the English-Japanese file) cut into many files, against FTS5; the same build over every
file twice and four times; the same build with one worker (--jobs 1); the fsync calls of a
build (strace); ten searches of its index against grep -w -n -i -F and rg -w -n -i -F over the
sources and FTS5 queries; and the English-Japanese build of the sorted dictionary against the same
lines shuffled. Prints Markdown
tables of the figures and their ratios, the last one against the performance goals.

Options:
  --cli PATH       the indexer-cli executable (default build/indexer/cli/indexer-cli)
  --work DIR       work folder for the converted data, logs and temporary indexes
                   (default build/bench-e2e)
  --edict FILE     the EDICT file, EUC-JP (default /usr/share/edict/edict)
  --words "W ..."  the search words of ej and je (default "water time abandon zebra")
  --generic-words "W ..."
                   the ten search words of the generic build (default "of to person water
                   time abandon zebra glacier violin volcano")
  --patterns "P ..."
                   patterns matched against the word list of the generic index (default
                   "*tion *ment* *a?e*s"), each with a '*' or '?' before its first letter
  --prefix P       the prefix of the prefix search on the generic index, against FTS5's prefix
                   query (default "atom", which 20 words of that index begin with)
  --runs N         each search and each cat is timed N times; the median is shown (default 5)
  --no-setup       do not install missing packages (edict, sqlite3, time)
  --keep           keep the temporary profile and index directories of this run
  -h, --help       this text

Exit status: 0 when every step succeeded, 1 when a step failed (the steps still possible are run
and the failed ones are named on stderr and in the table), 2 on a usage error.
EOF
}

while (($#)); do
  case "$1" in
    --cli) cli=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --edict) edict=$2; shift 2 ;;
    --words) words=$2; shift 2 ;;
    --generic-words) generic_words=$2; shift 2 ;;
    --patterns) patterns=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --no-setup) setup=0; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "run.sh: unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "run.sh: --runs needs a positive number" >&2
  exit 2
fi
read -r -a search_words <<<"$words"
read -r -a generic_search_words <<<"$generic_words"
read -r -a word_list_patterns <<<"$patterns"
for pattern in "${word_list_patterns[@]}"; do
  if ! [[ "$pattern" =~ ^[*?][A-Za-z0-9*?\'.-]*$ ]]; then
    echo "run.sh: patterns begin with * or ? and hold ASCII letters, digits, * and ?: $pattern" >&2
    exit 2
  fi
done
if ! [[ "$prefix" =~ ^[A-Za-z][A-Za-z0-9]*$ ]]; then
  echo "run.sh: --prefix needs ASCII letters and digits, beginning with a letter: $prefix" >&2
  exit 2
fi
for word in "${search_words[@]}" "${generic_search_words[@]}"; do
  if ! [[ "$word" =~ ^[A-Za-z0-9][A-Za-z0-9\'.-]*$ ]]; then
    echo "run.sh: search words are single ASCII words: $word" >&2
    exit 2
  fi
done
cli=$(realpath -m "$cli")
work=$(realpath -m "$work")

failed_steps=()
fail() {  # fail STEP MESSAGE: record a failed step and say why on stderr
  failed_steps+=("$1")
  echo "FAILED: $1: $2" >&2
}
die() {
  echo "run.sh: $*" >&2
  exit 1
}
note() {
  echo "== $*" >&2
}

# --- set-up --------------------------------------------------------------------------------------

if ((setup)); then
  note "setup: installing what is missing (edict, enamdict, kanjidic, sqlite3, time, ripgrep, strace)"
  "$repo/scripts/setup.sh" edict enamdict kanjidic sqlite3 time ripgrep strace >&2 ||
    die "step setup failed: scripts/setup.sh edict enamdict kanjidic sqlite3 time ripgrep strace"
fi
for tool in iconv python3 sqlite3 grep rg strace cat; do
  command -v "$tool" >/dev/null || die "step setup failed: $tool is not installed"
done
[ -x /usr/bin/time ] || die "step setup failed: GNU time (/usr/bin/time) is not installed"
[ -r "$edict" ] || die "step setup failed: cannot read $edict (install the edict package or give --edict)"
for dictionary in enamdict kanjidic compdic; do
  [ -r "$dictionaries/$dictionary" ] || die "step setup failed: cannot read $dictionaries/$dictionary (install the enamdict and kanjidic packages)"
done
sqlite3 :memory: 'CREATE VIRTUAL TABLE t USING fts5(x);' 2>/dev/null ||
  die "step setup failed: this sqlite3 has no FTS5"

data="$work/data"
logs="$work/logs"
rm -rf "$logs"
mkdir -p "$data/ej" "$data/je" "$data/utf8" "$logs" || die "cannot create the work folder $work"

ej_source="$data/ej/FENG5EDICT.TXT"   # matched by the general pattern "FENG5*.*"
je_source="$data/je/EDICT_JE.TXT"
ej_utf8="$data/utf8/FENG5EDICT.txt"
je_utf8="$data/utf8/EDICT_JE.txt"

# --- data preparation ----------------------------------------------------------------------------

# to_shift_jis UTF8_IN SJIS_OUT: characters Shift-JIS lacks are transliterated (ō → o) and, where
# that is impossible, dropped; iconv then reports the loss with status 1, which is expected.
to_shift_jis() {
  iconv -c -f UTF-8 -t CP932//TRANSLIT "$1" >"$2.tmp"
  local status=$?
  if ((status > 1)) || ! [ -s "$2.tmp" ]; then
    rm -f "$2.tmp"
    return 1
  fi
  mv "$2.tmp" "$2"
}

# The peer reads the very same lines, back in UTF-8, one row per line, without the CR.
to_utf8_lines() {
  iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' >"$2.tmp" && mv "$2.tmp" "$2"
}

prepare_data() {
  local fresh=1 output
  for output in "$ej_source" "$je_source" "$ej_utf8" "$je_utf8"; do
    if ! [ -s "$output" ] || [ "$output" -ot "$edict" ] || [ "$output" -ot "$here/convert_edict.py" ]; then
      fresh=0
    fi
  done
  if ((fresh)); then
    note "data: up to date in $data"
    return 0
  fi
  note "data: converting $edict into $data"
  local tmp="$data/tmp"
  mkdir -p "$tmp" || return 1
  iconv -f EUC-JP -t UTF-8 "$edict" >"$tmp/edict.utf8" || { echo "iconv could not decode $edict as EUC-JP" >&2; return 1; }
  python3 "$here/convert_edict.py" "$tmp/je.utf8" "$tmp/ej.utf8" <"$tmp/edict.utf8" || return 1
  to_shift_jis "$tmp/je.utf8" "$je_source" || { echo "conversion to Shift-JIS failed" >&2; return 1; }
  to_shift_jis "$tmp/ej.utf8" "$ej_source" || { echo "conversion to Shift-JIS failed" >&2; return 1; }
  to_utf8_lines "$je_source" "$je_utf8" || return 1
  to_utf8_lines "$ej_source" "$ej_utf8" || return 1
  # Every line must have come through, each ending in CR LF.
  local file lines crlf
  for file in "$je_source" "$ej_source"; do
    lines=$(wc -l <"$file")
    crlf=$(LC_ALL=C grep -c $'\r$' "$file")
    if ((lines == 0 || lines != crlf)); then
      echo "$file: $lines lines, of which $crlf end in CR LF" >&2
      return 1
    fi
  done
  if [ "$(wc -l <"$tmp/je.utf8")" -ne "$(wc -l <"$je_source")" ] ||
    [ "$(wc -l <"$tmp/ej.utf8")" -ne "$(wc -l <"$ej_source")" ]; then
    echo "line counts differ after the conversion to Shift-JIS" >&2
    return 1
  fi
  rm -rf "$tmp"
}
prepare_data || die "step prepare-data failed (see the messages above)"

# The generic corpus: several real dictionaries in Shift-JIS with CR LF, cut into many files, one
# of them (the first 14.5 MB of ENAMDICT) much larger than the others; the same files twice over
# (every file and a copy of it, so the largest file stays the same); their lines in UTF-8 for the
# peer; and the English-Japanese dictionary with its lines shuffled.
generic_dir="$data/generic"
twice_dir="$data/generic-twice"
generic_utf8="$data/utf8/generic.txt"
shuffled_dir="$data/ej-shuffled"
shuffled_source="$shuffled_dir/FENG5EDICT.TXT"

prepare_generic() {
  local stamp="$generic_dir/.complete" input
  if [ -e "$stamp" ] && ! [ "$stamp" -ot "$ej_source" ] && ! [ "$stamp" -ot "$here/split_dictionary.py" ]; then
    note "data: generic corpus up to date in $generic_dir"
    return 0
  fi
  note "data: cutting the generic corpus into $generic_dir"
  rm -rf "$generic_dir" "$twice_dir" "$shuffled_dir"
  mkdir -p "$generic_dir" "$twice_dir" "$shuffled_dir" "$data/tmp" || return 1
  local tmp="$data/tmp" name file
  for name in edict enamdict kanjidic compdic; do
    iconv -f EUC-JP -t UTF-8 "$dictionaries/$name" | sed 's/$/\r/' >"$tmp/$name.utf8" || return 1
    to_shift_jis "$tmp/$name.utf8" "$tmp/$name.sjis" || return 1
  done
  python3 "$here/split_dictionary.py" "$tmp/enamdict.sjis" "$generic_dir/NAMES" 14500000 4000000 &&
    python3 "$here/split_dictionary.py" "$tmp/edict.sjis" "$generic_dir/EDICT" 4000000 4000000 &&
    python3 "$here/split_dictionary.py" "$ej_source" "$generic_dir/ENGJAP" 4000000 4000000 &&
    python3 "$here/split_dictionary.py" "$tmp/kanjidic.sjis" "$generic_dir/KANJIDIC" 4000000 4000000 &&
    python3 "$here/split_dictionary.py" "$tmp/compdic.sjis" "$generic_dir/COMPDIC" 4000000 4000000 || return 1
  for file in "$generic_dir"/*.TXT; do
    name=$(basename "$file" .TXT)
    cp "$file" "$twice_dir/$name.TXT" && cp "$file" "$twice_dir/${name}_2.TXT" || return 1
  done
  cat "$generic_dir"/*.TXT | iconv -f CP932 -t UTF-8 | tr -d '\r' >"$generic_utf8" || return 1
  # The same shuffle every time: the random source is a fixed stream of bytes.
  shuf --random-source=<(yes indexer) "$ej_source" >"$shuffled_source" || return 1
  rm -rf "$tmp"
  touch "$stamp"
}
prepare_generic || die "step prepare-generic failed (see the messages above)"

# Four times the generic corpus: every file under four names (NAME.TXT, NAME_2.TXT … NAME_4.TXT),
# so that the largest file stays the same and the 200-file limit of a build is respected.
four_dir="$data/generic-4x"
prepare_four_times() {
  local stamp="$four_dir/.complete" file name copy
  if [ -e "$stamp" ] && ! [ "$stamp" -ot "$generic_dir/.complete" ]; then
    note "data: four-times corpus up to date in $four_dir"
    return 0
  fi
  note "data: copying the generic corpus four times into $four_dir"
  rm -rf "$four_dir"
  mkdir -p "$four_dir" || return 1
  for file in "$generic_dir"/*.TXT; do
    name=$(basename "$file" .TXT)
    cp "$file" "$four_dir/$name.TXT" || return 1
    for copy in 2 3 4; do
      cp "$file" "$four_dir/${name}_$copy.TXT" || return 1
    done
  done
  touch "$stamp"
}
prepare_four_times || die "step prepare-four-times failed (see the messages above)"

# --- measuring -----------------------------------------------------------------------------------

# measure LOG OUT CMD...: runs CMD with stdout to OUT and stderr to LOG.err under GNU time.
# Sets wall (seconds), cpu (user + system seconds, from GNU time), rss (peak resident set size,
# KiB) and status.
measure() {
  local log=$1 out=$2
  shift 2
  local start end
  # The shell's own clock costs no process of its own; some locales write it with a comma.
  start=${EPOCHREALTIME/,/.}
  /usr/bin/time -v -o "$log.time" "$@" >"$out" 2>"$log.err"
  status=$?
  end=${EPOCHREALTIME/,/.}
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log.time" 2>/dev/null)
  rss=${rss:-0}
  cpu=$(awk -F': ' '/User time \(seconds\)|System time \(seconds\)/ { s += $2 } END { printf "%.4f", s }' "$log.time" 2>/dev/null)
  cpu=${cpu:-0}
  # GNU time reports a killed or failed command in its own output as well.
  if ((status == 0)) && grep -q 'Command terminated by signal' "$log.time" 2>/dev/null; then
    status=128
  fi
}

# median_of N CMD...: runs "measure" N times and keeps the median wall time and the median CPU
# time (and the last run's rss).
# Any failing run makes the status non-zero.
median_of() {
  local n=$1
  shift
  local i walls=() cpus=() worst=0
  for ((i = 0; i < n; i++)); do
    measure "$@"
    walls+=("$wall")
    cpus+=("$cpu")
    ((status != 0)) && worst=$status
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  status=$worst
}

ratio() {  # ratio A B: A/B with two decimals, or "–" when either is missing
  awk -v a="$1" -v b="$2" 'BEGIN { if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/ || b + 0 == 0) print "–"; else printf "%.2f", a / b }'
}
seconds() {  # seconds S: a wall time for the table; "-" marks a failed step, "skip" one not run
  if [ "$1" = skip ]; then echo "not run"; elif [ -z "$1" ] || [ "$1" = "-" ]; then echo "failed"; else awk -v s="$1" 'BEGIN { printf (s < 1 ? "%.3f s" : "%.2f s"), s }'; fi
}
mib() {  # mib BYTES
  awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'
}
kib_as_mib() {
  if ! [[ "$1" =~ ^[0-9]+$ ]]; then echo "–"; else mib $(($1 * 1024)); fi
}

# The indexer runs with a profile and index directories of its own; XDG_CONFIG_HOME points into
# the run folder too, so that not even a default profile of this user can be touched.
mkdir -p "$work" || die "cannot create $work"
run_dir=$(mktemp -d "$work/run.XXXXXX") || die "cannot create a run folder in $work"
cleanup() {  # shellcheck disable=SC2317 # run by the EXIT trap
  if ((keep)); then
    echo "kept: $run_dir" >&2
  else
    rm -rf "$run_dir"
  fi
}
trap cleanup EXIT
profile="$run_dir/INDEXER.INI"
export XDG_CONFIG_HOME="$run_dir/config"
mkdir -p "$XDG_CONFIG_HOME" "$run_dir/index-ej" "$run_dir/index-je" "$run_dir/out"
: >"$logs/failures.log"

have_cli=1
if ! [ -x "$cli" ]; then
  have_cli=0
  fail "indexer" "no executable at $cli (build it with scripts/build.sh, or give --cli)"
fi

# Every input is read once beforehand, so that all figures are taken with the page cache warm.
cat "$ej_source" "$je_source" "$ej_utf8" "$je_utf8" >/dev/null

# What starting a process under GNU time costs; it is part of every figure below.
median_of "$runs" "$logs/overhead" /dev/null true
overhead_wall=$wall

declare -A size lines cat_wall build_wall build_rss fts_wall fts_rss index_bytes fts_bytes
declare -a search_rows=()

bench_kind() {  # bench_kind ej|je SOURCE UTF8
  local kind=$1 source=$2 utf8=$3
  size[$kind]=$(stat -c %s "$source")
  lines[$kind]=$(wc -l <"$source")

  note "$kind: cat (floor), $runs runs"
  median_of "$runs" "$logs/cat-$kind" /dev/null cat "$source"
  if ((status == 0)); then cat_wall[$kind]=$wall; else cat_wall[$kind]=-; fail "cat-$kind" "cat exited with $status"; fi

  note "$kind: SQLite FTS5 load"
  local db="$run_dir/$kind.db"
  rm -f "$db"
  printf '%s\n' 'CREATE VIRTUAL TABLE lines USING fts5(line);' '.mode ascii' '.separator "\037" "\n"' \
    ".import '$utf8' lines" >"$run_dir/load-$kind.sql"
  measure "$logs/fts5-build-$kind" /dev/null sqlite3 -bail "$db" ".read '$run_dir/load-$kind.sql'"
  local rows
  rows=$(sqlite3 "$db" 'SELECT count(*) FROM lines;' 2>/dev/null)
  if ((status != 0)); then
    fts_wall[$kind]=-; fts_rss[$kind]=-
    fail "fts5-build-$kind" "sqlite3 exited with $status (see $logs/fts5-build-$kind.err)"
  elif [ "$rows" != "${lines[$kind]}" ]; then
    fts_wall[$kind]=-; fts_rss[$kind]=-
    fail "fts5-build-$kind" "the table holds ${rows:-no} rows for ${lines[$kind]} lines"
  else
    fts_wall[$kind]=$wall; fts_rss[$kind]=$rss; fts_bytes[$kind]=$(stat -c %s "$db")
  fi

  build_wall[$kind]=skip; build_rss[$kind]=-
  local built=0 index_dir="$run_dir/index-$kind"
  if ((have_cli)); then
    note "$kind: indexer-cli build $kind"
    local build_args
    if [ "$kind" = ej ]; then
      build_args=(build ej --dir "$(dirname "$source")" --general 'FENG5*.*' --tech '' --proper ''
                  --abbrev '' --supplement '' --bilingual '' --index-dir "$index_dir")
    else
      build_args=(build je --dir "$(dirname "$source")" --files '*.TXT' --index-dir "$index_dir")
    fi
    measure "$logs/build-$kind" "$logs/build-$kind.out" "$cli" --profile "$profile" --quiet "${build_args[@]}"
    build_wall[$kind]=-
    if ((status != 0)); then
      fail "build-$kind" "indexer-cli exited with $status (see $logs/build-$kind.err)"
    elif ! compgen -G "$index_dir/\$\$TMP\$\$.*" >/dev/null; then
      fail "build-$kind" "indexer-cli succeeded but wrote no letter index file in $index_dir"
    else
      build_wall[$kind]=$wall; build_rss[$kind]=$rss; built=1
      # shellcheck disable=SC2016 # the letter index files are named "$$TMP$$." and a bucket
      index_bytes[$kind]=$(du -cb "$index_dir"/'$$TMP$$.'* | tail -1 | cut -f1)
    fi
  fi

  local word out grep_lines cli_lines cli_wall grep_wall fts_query_wall
  for word in "${search_words[@]}"; do
    out="$run_dir/out/$kind-$word"
    note "$kind: searching $word ($runs runs each)"
    median_of "$runs" "$logs/grep-$kind-$word" "$out.grep" env LC_ALL=C grep -w -n -- "$word" "$source"
    # grep exits with 1 when nothing matches; that is an answer, not a failure.
    if ((status <= 1)); then grep_wall=$wall; grep_lines=$(wc -l <"$out.grep"); else grep_wall=-; grep_lines=–; fail "grep-$kind-$word" "grep exited with $status"; fi

    fts_query_wall=skip
    if [ -n "${fts_bytes[$kind]:-}" ]; then
      # The word as an FTS5 phrase inside an SQL string literal.
      median_of "$runs" "$logs/fts5-query-$kind-$word" "$out.fts" sqlite3 "$db" \
        "SELECT rowid FROM lines WHERE lines MATCH '\"${word//\'/\'\'}\"';"
      if ((status == 0)); then fts_query_wall=$wall; else fts_query_wall=-; fail "fts5-query-$kind-$word" "sqlite3 exited with $status"; fi
    fi

    cli_wall=skip; cli_lines=–
    if ((built)); then
      median_of "$runs" "$logs/search-$kind-$word" "$out.cli" "$cli" --profile "$profile" --quiet search "$word"
      if ((status == 0)); then cli_wall=$wall; cli_lines=$(wc -l <"$out.cli"); else cli_wall=-; fail "search-$kind-$word" "indexer-cli search exited with $status (see $logs/search-$kind-$word.err)"; fi
    fi
    search_rows+=("| $kind | $word | $(seconds "$cli_wall") | $cli_lines | $(seconds "$grep_wall") | $grep_lines | $(seconds "$fts_query_wall") | $(ratio "$cli_wall" "$grep_wall") |")
  done
}

# The searches of each kind run right after its build: a search reads the index of the latest build.
bench_kind ej "$ej_source" "$ej_utf8"
bench_kind je "$je_source" "$je_utf8"

# --- the generic build over many files, twice the input, its searches, sorted and shuffled -------

declare -A generic
declare -a generic_rows=()
generic_sum_search=0
generic_sum_grep=0
generic_sum_search_cpu=0
generic_sum_grep_cpu=0
generic_sum_rg=0
generic_sum_fts=0
declare -a pattern_rows=()
pattern_worst=0

add_to() {  # add_to SUM FIGURE: the sum, "-" once any figure is missing
  awk -v a="$1" -v b="$2" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : a + b }'
}

# build_generic NAME DIR [OPTION...]: one generic build of every *.TXT of DIR into a new index
# directory, with the options given (--jobs 1), with the wall time and peak memory in
# generic[NAME-wall] and generic[NAME-rss]; status as measure.
build_generic() {
  local name=$1 dir=$2 index_dir="$run_dir/index-$1"
  shift 2
  rm -rf "$index_dir"
  mkdir -p "$index_dir"
  measure "$logs/build-$name" "$logs/build-$name.out" "$cli" --profile "$profile" --quiet \
    build generic --dir "$dir" --files '*.TXT' --index-dir "$index_dir" "$@"
  if ((status != 0)); then
    generic[$name-wall]=-
    fail "build-$name" "indexer-cli exited with $status (see $logs/build-$name.err)"
  else
    generic[$name-wall]=$wall
    generic[$name-cpu]=$cpu
    generic[$name-rss]=$rss
  fi
}

# count_syncs NAME DIR: the fsync and fdatasync calls of a generic build of DIR with a new
# profile and index directory, counted by strace over every thread, in generic[NAME-syncs] ("-"
# when strace failed).
count_syncs() {
  local name=$1 dir=$2 index_dir="$run_dir/index-syncs-$1"
  mkdir -p "$index_dir"
  generic[$name-syncs]=-
  if strace -f -c -e trace=fsync,fdatasync -o "$logs/syncs-$name.strace" "$cli" --profile "$run_dir/syncs-$name.ini" \
    --quiet build generic --dir "$dir" --files '*.TXT' --index-dir "$index_dir" \
    >"$logs/syncs-$name.out" 2>"$logs/syncs-$name.err"; then
    generic[$name-syncs]=$(awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } END { print n + 0 }' "$logs/syncs-$name.strace")
  else
    fail "syncs-$name" "the build under strace failed (see $logs/syncs-$name.err)"
  fi
}

bench_generic() {
  local -a sources
  sources=("$generic_dir"/*.TXT)
  generic[files]=${#sources[@]}
  generic[size]=$(cat "${sources[@]}" | wc -c)
  generic[largest]=$(stat -c %s "${sources[@]}" | sort -n | tail -1)
  generic[lines]=$(cat "${sources[@]}" | wc -l)
  cat "${sources[@]}" "$generic_utf8" "$shuffled_source" >/dev/null

  note "generic: SQLite FTS5 load of ${generic[lines]} lines"
  local db="$run_dir/generic.db"
  rm -f "$db"
  printf '%s\n' 'CREATE VIRTUAL TABLE lines USING fts5(line);' '.mode ascii' '.separator "\037" "\n"' \
    ".import '$generic_utf8' lines" >"$run_dir/load-generic.sql"
  measure "$logs/fts5-build-generic" /dev/null sqlite3 -bail "$db" ".read '$run_dir/load-generic.sql'"
  if ((status != 0)); then
    generic[fts-wall]=-
    fail "fts5-build-generic" "sqlite3 exited with $status (see $logs/fts5-build-generic.err)"
  else
    generic[fts-wall]=$wall
    generic[fts-cpu]=$cpu
    generic[fts-rss]=$rss
  fi
  ((have_cli)) || { rm -f "$db"; return 0; }

  note "generic: indexer-cli build generic over ${generic[files]} files with one worker, over every file twice and four times"
  build_generic one-worker "$generic_dir" --jobs 1
  build_generic twice "$twice_dir"
  build_generic four "$four_dir"
  note "generic: fsync calls of the build once and four times (strace)"
  count_syncs once "$generic_dir"
  count_syncs four "$four_dir"
  build_generic once "$generic_dir"  # last: the searches read this index

  local word out cli_wall grep_wall cli_lines grep_lines cli_cpu grep_cpu rg_wall fts_query_wall
  for word in "${generic_search_words[@]}"; do
    out="$run_dir/out/generic-$word"
    note "generic: searching $word ($runs runs each)"
    median_of "$runs" "$logs/grep-generic-$word" "$out.grep" env LC_ALL=C grep -w -n -i -F -- "$word" "${sources[@]}"
    if ((status <= 1)); then grep_wall=$wall; grep_cpu=$cpu; grep_lines=$(wc -l <"$out.grep"); else grep_wall=-; grep_cpu=-; grep_lines=–; fail "grep-generic-$word" "grep exited with $status"; fi
    # ripgrep as grep: fixed string, whole words, letter case ignored, bytes as they are.
    median_of "$runs" "$logs/rg-generic-$word" "$out.rg" rg --no-config -w -n -i -F -- "$word" "${sources[@]}"
    if ((status <= 1)); then rg_wall=$wall; else rg_wall=-; fail "rg-generic-$word" "rg exited with $status"; fi
    fts_query_wall=-
    if [ "${generic[fts-wall]}" != - ]; then
      # The lines themselves, as the search prints them.
      median_of "$runs" "$logs/fts5-query-generic-$word" "$out.fts" sqlite3 "$db" \
        "SELECT line FROM lines WHERE lines MATCH '\"${word//\'/\'\'}\"';"
      if ((status == 0)); then fts_query_wall=$wall; else fail "fts5-query-generic-$word" "sqlite3 exited with $status"; fi
    fi
    cli_wall=-; cli_cpu=-; cli_lines=–
    if [ "${generic[once-wall]}" != - ]; then
      median_of "$runs" "$logs/search-generic-$word" "$out.cli" "$cli" --profile "$profile" --quiet search "$word"
      if ((status == 0)); then cli_wall=$wall; cli_cpu=$cpu; cli_lines=$(wc -l <"$out.cli"); else cli_wall=-; fail "search-generic-$word" "indexer-cli search exited with $status"; fi
    fi
    generic_rows+=("| $word | $(seconds "$cli_wall") | $cli_lines | $(seconds "$grep_wall") | $grep_lines | $(seconds "$rg_wall") | $(seconds "$fts_query_wall") | $(ratio "$cli_wall" "$grep_wall") |")
    generic_sum_rg=$(add_to "$generic_sum_rg" "$rg_wall")
    generic_sum_fts=$(add_to "$generic_sum_fts" "$fts_query_wall")
    generic_sum_search=$(awk -v a="$generic_sum_search" -v b="$cli_wall" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : a + b }')
    generic_sum_grep=$(awk -v a="$generic_sum_grep" -v b="$grep_wall" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : a + b }')
    generic_sum_search_cpu=$(awk -v a="$generic_sum_search_cpu" -v b="$cli_cpu" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : a + b }')
    generic_sum_grep_cpu=$(awk -v a="$generic_sum_grep_cpu" -v b="$grep_cpu" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : a + b }')
  done

  # Patterns over the whole word list: only the words, not looked up.
  local pattern
  for pattern in "${word_list_patterns[@]}"; do
    out="$run_dir/out/pattern-${pattern//[*?]/_}"
    note "generic: the words of $pattern ($runs runs)"
    cli_wall=-; cli_cpu=-; cli_lines=–
    if [ "${generic[once-wall]}" != - ]; then
      median_of "$runs" "$logs/pattern-$pattern" "$out.cli" "$cli" --profile "$profile" --quiet \
        search --list-words --max-words 0 -- "$pattern"
      if ((status == 0)); then cli_wall=$wall; cli_cpu=$cpu; cli_lines=$(wc -l <"$out.cli"); else fail "pattern-$pattern" "indexer-cli search exited with $status"; fi
    fi
    pattern_rows+=("| \`$pattern\` | $cli_lines | $(seconds "$cli_wall") | $(seconds "$cli_cpu") | ≤ 0.050 s |")
    pattern_worst=$(awk -v a="$pattern_worst" -v b="$cli_wall" 'BEGIN { print (a == "-" || b !~ /^[0-9.]+$/) ? "-" : (b > a ? b : a) }')
  done
  if [ "${generic[once-wall]}" != - ]; then
    "$cli" --profile "$profile" --quiet search --list-words --max-words 0 '*' >"$run_dir/out/all-words" 2>/dev/null
    generic[word-list-words]=$(wc -l <"$run_dir/out/all-words")
    generic[word-list-bytes]=$(stat -c %s "$run_dir/index-once/wordlist.qvx" 2>/dev/null)
  fi

  # A prefix search with its lines, against FTS5's prefix query of the same prefix (the lines
  # too, as the search prints them).
  out="$run_dir/out/prefix-$prefix"
  note "generic: the prefix $prefix* ($runs runs each)"
  generic[prefix-wall]=-; generic[prefix-fts]=-
  if [ "${generic[once-wall]}" != - ]; then
    generic[prefix-words]=$("$cli" --profile "$profile" --quiet search --list-words "$prefix*" 2>/dev/null | wc -l)
    median_of "$runs" "$logs/prefix-search" "$out.cli" "$cli" --profile "$profile" --quiet search "$prefix*"
    if ((status == 0)); then generic[prefix-wall]=$wall; generic[prefix-cpu]=$cpu; generic[prefix-lines]=$(wc -l <"$out.cli"); else fail "prefix-search" "indexer-cli search exited with $status"; fi
  fi
  if [ "${generic[fts-wall]}" != - ]; then
    median_of "$runs" "$logs/prefix-fts5" "$out.fts" sqlite3 "$db" "SELECT line FROM lines WHERE lines MATCH '$prefix*';"
    if ((status == 0)); then generic[prefix-fts]=$wall; generic[prefix-fts-cpu]=$cpu; generic[prefix-fts-lines]=$(wc -l <"$out.fts"); else fail "prefix-fts5" "sqlite3 exited with $status"; fi
  fi
  rm -f "$db"

  # Sorted against shuffled: the English-Japanese build of the same lines, median of the runs.
  local order dir
  for order in sorted shuffled; do
    dir=$(dirname "$ej_source")
    [ "$order" = shuffled ] && dir=$shuffled_dir
    note "ej: indexer-cli build ej of the $order dictionary ($runs runs)"
    rm -rf "$run_dir/index-$order"
    mkdir -p "$run_dir/index-$order"
    median_of "$runs" "$logs/build-ej-$order" /dev/null "$cli" --profile "$profile" --quiet build ej \
      --dir "$dir" --general 'FENG5*.*' --tech '' --proper '' --abbrev '' --supplement '' \
      --bilingual '' --index-dir "$run_dir/index-$order"
    if ((status == 0)); then generic[ej-$order]=$wall; generic[ej-$order-cpu]=$cpu; else generic[ej-$order]=-; fail "build-ej-$order" "indexer-cli exited with $status"; fi
  done
}
bench_generic

# --- report --------------------------------------------------------------------------------------

rss_ratio() {  # peak memory over the input size
  if ! [[ "$1" =~ ^[0-9]+$ ]]; then echo "–"; else ratio $(($1 * 1024)) "$2"; fi
}

echo
echo "End-to-end benchmark, $(date -u +%Y-%m-%d), $(nproc) CPUs, $(uname -sm), warm page cache;"
echo "input: $edict converted to Shift-JIS; wall times of cat and searches are medians of $runs runs;"
echo "every figure includes the start of a process under GNU time ($(seconds "$overhead_wall") for \`true\`)."
echo
echo "| build | input | lines | cat (floor) | indexer-cli build | peak memory | SQLite FTS5 load | FTS5 peak memory | build/cat | build/FTS5 | memory/input |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for kind in ej je; do
  echo "| $kind | $(mib "${size[$kind]}") | ${lines[$kind]} | $(seconds "${cat_wall[$kind]}") | $(seconds "${build_wall[$kind]}") | $(kib_as_mib "${build_rss[$kind]}") | $(seconds "${fts_wall[$kind]}") | $(kib_as_mib "${fts_rss[$kind]}") | $(ratio "${build_wall[$kind]}" "${cat_wall[$kind]}") | $(ratio "${build_wall[$kind]}" "${fts_wall[$kind]}") | $(rss_ratio "${build_rss[$kind]}" "${size[$kind]}") |"
done
echo
echo "| index | word | indexer-cli search | lines | grep -w -n | lines | FTS5 query | search/grep |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${search_rows[@]}"
echo
for kind in ej je; do
  extra=""
  [ -n "${index_bytes[$kind]:-}" ] && extra="letter index files $(mib "${index_bytes[$kind]}"), "
  [ -n "${fts_bytes[$kind]:-}" ] && extra+="FTS5 database $(mib "${fts_bytes[$kind]}")"
  [ -n "$extra" ] && echo "$kind: $extra"
done

generic_rss_ratio() {  # peak memory (KiB) over a byte count
  if ! [[ "${1:-}" =~ ^[0-9]+$ ]]; then echo "–"; else ratio $(($1 * 1024)) "$2"; fi
}
echo
echo "Generic build: ${generic[files]} files, $(mib "${generic[size]}") (largest $(mib "${generic[largest]}")), ${generic[lines]} lines;"
echo "twice the input: every file and a copy of it, $((2 * generic[files])) files; four times: $((4 * generic[files])) files."
echo
echo "| build | indexer-cli build | CPU | peak memory | SQLite FTS5 load | FTS5 peak memory | fsync calls |"
echo "|---|---|---|---|---|---|---|"
echo "| generic | $(seconds "${generic[once-wall]:-skip}") | $(seconds "${generic[once-cpu]:-skip}") | $(kib_as_mib "${generic[once-rss]:-}") | $(seconds "${generic[fts-wall]:-skip}") | $(kib_as_mib "${generic[fts-rss]:-}") | ${generic[once-syncs]:-–} |"
echo "| generic, one worker (--jobs 1) | $(seconds "${generic[one-worker-wall]:-skip}") | $(seconds "${generic[one-worker-cpu]:-skip}") | $(kib_as_mib "${generic[one-worker-rss]:-}") | | | |"
echo "| generic, twice the input | $(seconds "${generic[twice-wall]:-skip}") | $(seconds "${generic[twice-cpu]:-skip}") | $(kib_as_mib "${generic[twice-rss]:-}") | | | |"
echo "| generic, four times the input | $(seconds "${generic[four-wall]:-skip}") | $(seconds "${generic[four-cpu]:-skip}") | $(kib_as_mib "${generic[four-rss]:-}") | | | ${generic[four-syncs]:-–} |"
echo "| ej sorted / shuffled (median) | $(seconds "${generic[ej-sorted]:-skip}") / $(seconds "${generic[ej-shuffled]:-skip}") | | | | | |"
echo
echo "| generic index: word | indexer-cli search | lines | grep -w -n -i -F | lines | rg -w -n -i -F | FTS5 query | search/grep |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${generic_rows[@]}"
echo "| all ten | $(seconds "$generic_sum_search") | | $(seconds "$generic_sum_grep") | | $(seconds "$generic_sum_rg") | $(seconds "$generic_sum_fts") | $(ratio "$generic_sum_search" "$generic_sum_grep") |"
echo
echo "Word list of the generic index: ${generic[word-list-words]:-–} words, $(mib "${generic[word-list-bytes]:-0}")."
echo
echo "| pattern over the word list (\`search --list-words\`) | words | wall time | CPU time | goal |"
echo "|---|---|---|---|---|"
printf '%s\n' "${pattern_rows[@]}"
echo
echo "| prefix search | words | lines | wall time | CPU time | FTS5 prefix query: lines | wall time | CPU time | search/FTS5 |"
echo "|---|---|---|---|---|---|---|---|---|"
echo "| \`$prefix*\` | ${generic[prefix-words]:-–} | ${generic[prefix-lines]:-–} | $(seconds "${generic[prefix-wall]}") | $(seconds "${generic[prefix-cpu]:-}") | ${generic[prefix-fts-lines]:-–} | $(seconds "${generic[prefix-fts]}") | $(seconds "${generic[prefix-fts-cpu]:-}") | $(ratio "${generic[prefix-wall]}" "${generic[prefix-fts]}") |"
echo
echo "| measure | figure (wall time) | figure (CPU time) | goal |"
echo "|---|---|---|---|"
echo "| generic build / SQLite FTS5 load | $(ratio "${generic[once-wall]:-}" "${generic[fts-wall]:-}") | $(ratio "${generic[once-cpu]:-}" "${generic[fts-cpu]:-}") | ≤ 0.12 |"
echo "| generic build on all cores / the same with one worker | $(ratio "${generic[once-wall]:-}" "${generic[one-worker-wall]:-}") | $(ratio "${generic[once-cpu]:-}" "${generic[one-worker-cpu]:-}") | ≤ 0.6 on 2 cores |"
echo "| peak memory / largest source file, every worker busy | $(generic_rss_ratio "${generic[once-rss]:-}" "${generic[largest]}") | | ≤ 3 |"
echo "| twice the input: time / once | $(ratio "${generic[twice-wall]:-}" "${generic[once-wall]:-}") | $(ratio "${generic[twice-cpu]:-}" "${generic[once-cpu]:-}") | ≤ 2.1 |"
echo "| twice the input: peak memory / once | $(ratio "${generic[twice-rss]:-}" "${generic[once-rss]:-}") | | ≤ 1.25 |"
echo "| four times the input: time / once | $(ratio "${generic[four-wall]:-}" "${generic[once-wall]:-}") | $(ratio "${generic[four-cpu]:-}" "${generic[once-cpu]:-}") | ≤ 4.2 |"
echo "| four times the input: peak memory / once | $(ratio "${generic[four-rss]:-}" "${generic[once-rss]:-}") | | ≤ 1.25 |"
echo "| ten searches / grep -w -n -i -F | $(ratio "$generic_sum_search" "$generic_sum_grep") | $(ratio "$generic_sum_search_cpu" "$generic_sum_grep_cpu") | ≤ 0.08 |"
echo "| ten searches / rg -w -n -i -F | $(ratio "$generic_sum_search" "$generic_sum_rg") | | ≤ 0.2 |"
echo "| ten searches / FTS5 queries (one sqlite3 process each) | $(ratio "$generic_sum_search" "$generic_sum_fts") | | ≤ 0.3 |"
echo "| fsync calls of a build: once / four times the input | ${generic[once-syncs]:-–} / ${generic[four-syncs]:-–} | | a constant |"
echo "| slowest pattern over the word list | $(seconds "$pattern_worst") | | ≤ 0.050 s |"
echo "| prefix search of $prefix* (${generic[prefix-words]:-–} words) / FTS5 prefix query | $(ratio "${generic[prefix-wall]}" "${generic[prefix-fts]}") | $(ratio "${generic[prefix-cpu]:-}" "${generic[prefix-fts-cpu]:-}") | < 1 |"
echo "| sorted / shuffled English–Japanese build | $(ratio "${generic[ej-sorted]:-}" "${generic[ej-shuffled]:-}") | $(ratio "${generic[ej-sorted-cpu]:-}" "${generic[ej-shuffled-cpu]:-}") | ≤ 2 |"
echo
echo "CPU times (user + system from GNU time, which counts in hundredths of a second): generic build"
echo "$(seconds "${generic[once-cpu]:-}"), twice $(seconds "${generic[twice-cpu]:-}"), FTS5 load $(seconds "${generic[fts-cpu]:-}");"
echo "ten searches $(seconds "$generic_sum_search_cpu"), ten grep runs $(seconds "$generic_sum_grep_cpu")."

if ((${#failed_steps[@]})); then
  echo >&2
  echo "run.sh: ${#failed_steps[@]} step(s) failed: ${failed_steps[*]}" >&2
  printf '%s\n' "${failed_steps[@]}" >"$logs/failures.log"
  exit 1
fi
exit 0
