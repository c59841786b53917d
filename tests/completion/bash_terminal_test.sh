#!/usr/bin/env bash
# The bash completion as a user meets it: an interactive bash on a
# pseudo-terminal (driven by zsh's zpty module) loads the script, and Tab
# goes through readline, its word breaks and "complete -F". Today's date
# comes from a stand-in for date(1). Usage: bash_terminal_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$source_dir/tests/support/require_tool.sh"
require_tool zsh
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/sub" "$work/home"
touch "$work/prog.glx" "$work/other.glx" "$work/notes.txt" "$work/with space.glx"

cases='glommerax |HELP other.glx prog.glx sub/ with space.glx|notes.txt
glommerax w|SCREEN: glommerax with space.glx|
glommerax-days --r|--rules --run|--from
glommerax-days --rules |SCREEN: glommerax-days --rules 2027-03-14|
glommerax-days --run 2027-03-14 p|SCREEN: glommerax-days --run 2027-03-14 prog.glx|
glommerax-fit --for |SCREEN: glommerax-fit --for 2027-03-14|
glommerax-check --format=j|SCREEN: glommerax-check --format=json|
glommerax-check --n|SCREEN: glommerax-check --no-warnings|
glommerax-check --color=n|SCREEN: glommerax-check --color=never|'

setup="source ${source_dir@Q}/completion/glommerax.bash || echo SETUP-''FAILED
date() { echo 2027-03-14; }"

cd "$work"
HOME=$work/home INPUTRC=/dev/null timeout 120 \
    zsh -f "$source_dir/tests/completion/complete_on_terminal.zsh" \
        "TERM=dumb bash --norc --noprofile -i" "$setup" "$cases"
