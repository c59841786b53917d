#!/usr/bin/env bash
# The zsh completion: it parses, and compinit registers it for each of the
# four commands. Usage: zsh_completion_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
if ! command -v zsh >/dev/null; then
    echo "zsh is missing: run .ci/install-tools"
    [ -n "${GLOMMERAX_REQUIRE_TOOLS:-}" ] && exit 1
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

zsh -n "$source_dir/completion/_glommerax"
HOME=$work ZDOTDIR=$work zsh -f -c '
    fpath=("$1" $fpath)
    autoload -Uz compinit && compinit -u -d "$2/compdump"
    failures=0
    for command in glommerax glommerax-days glommerax-fit glommerax-check; do
        if [[ $_comps[$command] != _glommerax ]]; then
            print -r -- "FAIL: $command is completed by \"$_comps[$command]\", not _glommerax"
            failures=$((failures + 1))
        fi
    done
    print -r -- "4 commands registered, $failures failed"
    exit $((failures > 0))
' zsh "$source_dir/completion" "$work"
