#!/usr/bin/env bash
# Runs one session test: tests/sessions/NAME.txt as the command file of the real program,
# standard input from /dev/null, in a fresh working folder. Standard output, followed by a
# line "[exit N]" with the exit status, must equal NAME.expected.
# Optional: NAME.files/ is copied into the working folder first (preferences, nested command
# files); NAME.args holds extra command-line arguments (one line); NAME.stdin is standard
# input instead of /dev/null (answers to pauses and questions, commands typed after the
# command file stopped or ended); NAME.env holds NAME=value lines added to the program's
# environment (a display for a stand-in viewer).
# Output that holds an internal placeholder or an internal program error fails in any case.
# With KINETRA_UPDATE_EXPECTED=1 the expected transcript is written instead (review it!).
set -u
program=$1
dir=$2
name=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-session-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$dir/$name.txt" "$work/"
if [ -d "$dir/$name.files" ]; then
  cp -r "$dir/$name.files/." "$work/"
fi
args=()
if [ -f "$dir/$name.args" ]; then
  read -r -a args < "$dir/$name.args"
fi
placed=0
for i in "${!args[@]}"; do
  if [ "${args[$i]}" = "@COMMANDFILE@" ]; then
    args[$i]="$name.txt"
    placed=1
  fi
done
[ $placed = 1 ] || args=("$name.txt" "${args[@]}")
actual="$work/$name.actual"
environment=()
if [ -f "$dir/$name.env" ]; then
  mapfile -t environment < "$dir/$name.env"
fi
input=/dev/null
[ -f "$dir/$name.stdin" ] && input="$(cd "$dir" && pwd)/$name.stdin"
(
  cd "$work" || exit 99
  KINETRA_NO_WAIT=1 env "${environment[@]}" "$program" "${args[@]}" < "$input" > "$actual.raw" 2>&1
  echo "[exit $?]" >> "$actual.raw"
)
# Mask what truly varies: the working folder and the program folder.
progdir=$(dirname "$(readlink -f "$program")")
# The processor time of an in-program run varies too.
sed -e "s|$work|<WORKDIR>|g" -e "s|$progdir|<PROGRAMDIR>|g" \
    -e "s|derivative function in  *[^ ]*  seconds|derivative function in  <SECONDS>  seconds|" "$actual.raw" > "$actual"
# Internal faults never belong in a transcript, expected or not: a reference without a name,
# a matrix written in place of its elements, a message short of its arguments, an operator
# sign standing alone as a message's argument (where a word or an expression belongs), an
# internal program error.
if grep -n -e 'BugIn' -e '__Missing_' -e '\[Matrix\]' -e 'Internal program error' "$actual" >&2 ||
   grep -n -E '^(Error|Warning|Note):.*  [-*+^=/%]  ' "$actual" >&2; then
  echo "session $name: the output holds an internal placeholder or internal error" >&2
  exit 1
fi
if [ "${KINETRA_UPDATE_EXPECTED:-0}" = 1 ]; then
  cp "$actual" "$dir/$name.expected"
  echo "updated $dir/$name.expected"
  exit 0
fi
if ! diff -u "$dir/$name.expected" "$actual"; then
  echo "session $name: output differs from $name.expected" >&2
  exit 1
fi
