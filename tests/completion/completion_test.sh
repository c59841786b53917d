#!/usr/bin/env bash
# The bash completion in a scripted shell: each command is registered
# (complete -p), and a table of command lines, each completed at its end,
# against the words offered. Today's date comes from a stand-in for date(1),
# so the table holds on every calendar day.
# Usage: completion_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/sub" "$work/only-text"
touch "$work/prog.glx" "$work/other.glx" "$work/notes.txt" "$work/with space.glx" "$work/only-text/a.txt"

# Command line|words offered, sorted and joined by ";". A trailing blank in
# the command line completes a new, empty word.
cases='glommerax |HELP;only-text;other.glx;prog.glx;sub;with space.glx
glommerax H|HELP
glommerax p|prog.glx
glommerax w|with space.glx
glommerax n|notes.txt
glommerax only-text/|only-text/a.txt
glommerax prog.glx |
glommerax-days --|--calendar;--first;--from;--help;--rules;--run;--trace;--trace-errors;--trace-format=json;--trace-format=text;--version
glommerax-days --trace-format=|json;text
glommerax-days --trace-format j|json
glommerax-days --r|--rules;--run
glommerax-days --rules |2027-03-14
glommerax-days --from 20|2027-03-14
glommerax-days --run |2027-03-14
glommerax-days --run 2027-03-14 p|prog.glx
glommerax-days prog.glx 30 --f|--first;--from
glommerax-fit --|--for;--help;--version
glommerax-fit --for |2027-03-14
glommerax-fit o|only-text;other.glx
glommerax-check --|--color=always;--color=auto;--color=never;--for;--format=json;--format=text;--help;--no-warnings;--version
glommerax-check --color=|always;auto;never
glommerax-check --color=a|always;auto
glommerax-check --color n|never
glommerax-check --for |2027-03-14
glommerax-check --format=|json;text
glommerax-check --format=j|json
glommerax-check --format |json;text
glommerax-check --format t|text
glommerax-check prog.glx --no|--no-warnings
glommerax-lsp --|--help;--stdio;--version
glommerax-lsp --v|--version'

cd "$work" && bash --norc --noprofile -s "$source_dir/completion/glommerax.bash" "$cases" <<'SHELL'
source "$1" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

date() { [ "$1" = +%F ] && echo 2027-03-14 || command date "$@"; }

for command in glommerax glommerax-days glommerax-fit glommerax-check glommerax-lsp; do
    function=_${command//-/_}
    [ "$(complete -p "$command" 2>&1)" = "complete -F $function $command" ] ||
        fail "complete -p $command: $(complete -p "$command" 2>&1)"
done

# Splits a command line into words as bash's default word breaks do here:
# at blanks, with "=" a word of its own; only a blank at the end starts a
# new, empty word.
split_line() {
    local line=${1//=/ = }
    read -ra COMP_WORDS <<<"$line"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#1}
}

checked=0
while IFS='|' read -r line expected; do
    split_line "$line"
    COMPREPLY=()
    "_${COMP_WORDS[0]//-/_}" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u | paste -sd ';')
    [ "$actual" = "$expected" ] || fail "'$line' offers '$actual', expected '$expected'"
    checked=$((checked + 1))
done <<<"$2"
echo "$checked command lines completed, $failures failed"
exit $((failures > 0))
SHELL
