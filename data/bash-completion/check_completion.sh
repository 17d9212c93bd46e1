#!/usr/bin/env bash
# Checks the bash completion of indexer-cli under Debian's bash-completion: what it offers after
# each kind of command line, and that it offers directories only after --dir and --index-dir.
#   check_completion.sh COMPLETION_FILE [BASH_COMPLETION_SCRIPT]
set -uo pipefail
completion=$1
framework=${2:-/usr/share/bash-completion/bash_completion}
[ -r "$framework" ] || { echo "bash-completion is not installed ($framework)" >&2; exit 1; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dictionaries" "$work/dic-index"
touch "$work/dic.txt"
cd "$work" || exit 1

failures=0
# expect "WORDS OF THE LINE" "WANTED CANDIDATES": completes the last word of the line (empty
# when the line ends with a space) and compares the sorted candidates.
expect() {
  local line=$1 want=$2
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _indexer_cli indexer-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort | tr '\n' ' ' | sed 's/ $//')
  want=$(printf '%s\n' $want | sort | tr '\n' ' ' | sed 's/ $//')
  if [[ $got != "$want" ]]; then
    printf 'FAIL: "%s"\n  got:  %s\n  want: %s\n' "$line" "$got" "$want"
    failures=$((failures + 1))
  fi
}

global="--profile --quiet --help --version"
expect "indexer-cli " "build merge wordlist dump search"
expect "indexer-cli b" "build"
expect "indexer-cli --" "$global"
expect "indexer-cli --profile x.ini --quiet " "build merge wordlist dump search"
expect "indexer-cli build " "ej je generic"
expect "indexer-cli build g" "generic"
expect "indexer-cli build ej --" "$global --dir --general --tech --proper --abbrev --supplement --bilingual --index-dir --jobs"
expect "indexer-cli build ej --dir x --t" "--tech"
expect "indexer-cli build je --" "$global --dir --files --index-dir --jobs"
expect "indexer-cli --profile p build generic --f" "--files"
expect "indexer-cli merge --" "$global --jobs"
expect "indexer-cli dump --" "$global"
expect "indexer-cli search --" "$global --tag --raw --type --count --json --list-words --max-words --"
expect "indexer-cli search --type " "general star bilingual japanese-english"
expect "indexer-cli search --type=bi" "bilingual"
expect "indexer-cli search --type general,j" "general,japanese-english"
expect "indexer-cli search --type star --count " ""
expect "indexer-cli search --max-words " ""
expect "indexer-cli search " ""
expect "indexer-cli search -- -" ""
# Directories only after --dir and --index-dir; files too after --profile and the patterns.
expect "indexer-cli build ej --dir di" "dic-index dictionaries"
expect "indexer-cli build je --index-dir d" "dic-index dictionaries"
expect "indexer-cli --profile d" "dic-index dic.txt dictionaries"
# A number after --jobs: nothing is offered.
expect "indexer-cli build generic --jobs d" ""
expect "indexer-cli build ej --general d" "dic-index dic.txt dictionaries"

if ((failures > 0)); then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "the completion of indexer-cli offers what it should"
