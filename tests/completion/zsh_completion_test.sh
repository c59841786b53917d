#!/usr/bin/env bash
# The zsh completion: it parses, compinit registers it for each of the four
# commands, and an interactive zsh on a pseudo-terminal completes a table of
# command lines. Today's date comes from a stand-in for date(1), so the table
# holds on every calendar day. Usage: zsh_completion_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$source_dir/tests/support/require_tool.sh"
require_tool zsh
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/sub" "$work/home"
touch "$work/prog.glx" "$work/other.glx" "$work/notes.txt"

# Command line|what the screen must show once it is completed|what it must
# not show. Words are separated by blanks.
cases='glommerax |HELP other.glx prog.glx sub/|notes.txt
glommerax-days --r|--rules --run|--from
glommerax-days --rules |--rules 2027-03-14|
glommerax-days --run 2027-03-14 p|--run 2027-03-14 prog.glx|
glommerax-days --c|--calendar|
glommerax-fit --|--for|--rules
glommerax-fit --for |--for 2027-03-14|
glommerax-check --n|--no-warnings|
glommerax-check --format=|--format=json|
glommerax-check --for |--for 2027-03-14|'

zsh -n "$source_dir/completion/_glommerax"
cd "$work" && HOME=$work/home ZDOTDIR=$work/home timeout 120 zsh -f -s "$source_dir/completion" "$work" "$cases" <<'SHELL'
zmodload zsh/zpty
failures=0
fail() { print -r -- "FAIL: $*"; failures=$((failures + 1)); }

zpty shell TERM=dumb zsh -f -i
zpty -w shell "PS1='ready> '; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -d ${(q)2}/compdump"
zpty -w shell "date() { print 2027-03-14 }; unsetopt zle_bracketed_paste; zstyle ':completion:*' menu no"
# Each command marks the end of its output with a word the echoed command
# line does not hold, and reading waits for it and for the prompt after it:
# only then does the line editor read what is typed (before, the terminal
# would take the line-kill key itself).
zpty -w shell 'for c in glommerax glommerax-days glommerax-fit glommerax-check; do print -r -- "$c=$_comps[$c]"; done; print END$((0))'
zpty -r -m shell registered '*END0*ready> *'
for command in glommerax glommerax-days glommerax-fit glommerax-check; do
    [[ $registered == *"$command=_glommerax"* ]] || fail "compinit does not register _glommerax for $command"
done

count=0
while IFS='|' read -r line shown hidden; do
    count=$((count + 1))
    # Two tabs: the first completes, the second lists when there is a choice;
    # then the line is cleared and the end is marked.
    zpty -w -n shell "$line"$'\t\t\C-u'
    zpty -w shell "print END\$((${count}))"
    zpty -r -m shell screen "*END${count}*ready> *"
    # What the screen shows, its control bytes as blanks and its blanks
    # squeezed, for the messages.
    screen=${(j: :)${=${screen//[[:cntrl:]]/ }}}
    for word in ${=shown}; do
        [[ $screen == *"$word"* ]] || fail "'$line' does not show $word: $screen"
    done
    for word in ${=hidden}; do
        [[ $screen != *"$word"* ]] || fail "'$line' shows $word: $screen"
    done
done <<<"$3"
zpty -d shell
print -r -- "$count command lines completed, $failures failed"
exit $((failures > 0))
SHELL
