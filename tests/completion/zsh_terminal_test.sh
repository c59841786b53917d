#!/usr/bin/env bash
# The zsh completion: it parses, compinit registers it for each of the four
# commands, and an interactive zsh on a pseudo-terminal completes a table of
# command lines. Today's date comes from a stand-in for date(1), so the table
# holds on every calendar day. Usage: zsh_terminal_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$source_dir/tests/support/require_tool.sh"
require_tool zsh
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/sub" "$work/home"
touch "$work/prog.glx" "$work/other.glx" "$work/notes.txt"

cases='glommerax |HELP other.glx prog.glx sub/|notes.txt
glommerax-days --r|--rules --run|--from
glommerax-days --rules |--rules 2027-03-14|
glommerax-days --run 2027-03-14 p|--run 2027-03-14 prog.glx|
glommerax-days --c|--calendar|
glommerax-fit --|--for|--rules
glommerax-fit --for |--for 2027-03-14|
glommerax-check --n|--no-warnings|
glommerax-check --format=j|--format=json|
glommerax-check --color=al|--color=always|
glommerax-check --for |--for 2027-03-14|
glommerax-lsp --v|--version|'

setup="fpath=(${source_dir@Q}/completion \$fpath); bindkey -e; unsetopt zle_bracketed_paste
autoload -Uz compinit && compinit -u -d ${work@Q}/compdump
date() { echo 2027-03-14; }; zstyle ':completion:*' menu no
for c in glommerax glommerax-days glommerax-fit glommerax-check glommerax-lsp; do [[ \$_comps[\$c] == _glommerax ]] || echo SETUP-''FAILED: \$c is not registered; done"

zsh -n "$source_dir/completion/_glommerax"
cd "$work"
HOME=$work/home ZDOTDIR=$work/home timeout 120 \
    zsh -f "$source_dir/tests/completion/complete_on_terminal.zsh" "TERM=dumb zsh -f -i" "$setup" "$cases"
