# bash completion for glommerax, glommerax-days, glommerax-fit,
# glommerax-check and glommerax-lsp. Installed once and linked under each command's name, so
# that bash-completion finds it for whichever is completed first.

# Source files: the .glx files and folders that start with the word, or
# every file that does when none of those does.
_glommerax_files() {
    local cur=$1 found
    mapfile -t found < <(compgen -f -X '!*.glx' -- "$cur"; compgen -d -- "$cur")
    ((${#found[@]})) || mapfile -t found < <(compgen -f -- "$cur")
    COMPREPLY+=("${found[@]}")
    # Outside a completion run (a test calling the function) there is no
    # option to set.
    compopt -o filenames 2>/dev/null
    return 0
}

# Adds the words of $1 that start with $2.
_glommerax_words() {
    local found
    mapfile -t found < <(compgen -W "$1" -- "$2")
    COMPREPLY+=("${found[@]}")
}

_glommerax() {
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return 0
    local cur=${COMP_WORDS[COMP_CWORD]}
    _glommerax_words HELP "$cur"
    _glommerax_files "$cur"
}

# $1: the options; $2: those of them that take a date, for which today's
# local date is offered, the day the tools take when none is given.
_glommerax_with_options() {
    local options=$1 date_options=" $2 "
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if [[ $prev == -* && $date_options == *" $prev "* ]]; then
        _glommerax_words "$(date +%F)" "$cur"
        return 0
    fi
    # --format=json: with "=" among the word breaks, bash hands
    # "--format=j" over as the words "--format", "=" and "j", and
    # "--format=" as "--format" and "=", the value then being empty.
    local option= value=
    if [[ $cur == = ]]; then
        option=$prev
    elif [[ $prev == = ]]; then
        option=${COMP_WORDS[COMP_CWORD - 2]} value=$cur
    fi
    # And "--format json", the value as a word of its own.
    [[ ($prev == --format || $prev == --color || $prev == --trace-format) && $cur != = ]] &&
        option=$prev value=$cur
    local values=
    case $option in
        --format | --trace-format) values='json text' ;;
        --color) values='auto always never' ;;
    esac
    if [[ -n $values && $options == *"$option="* ]]; then
        _glommerax_words "$values" "$value"
        return 0
    fi
    if [[ $cur == -* ]]; then
        _glommerax_words "$options" "$cur"
        return 0
    fi
    _glommerax_files "$cur"
}

_glommerax_days() {
    _glommerax_with_options '--from --rules --help --version --calendar --first --run --trace-errors --trace --trace-format=json --trace-format=text' '--from --rules --run'
}

_glommerax_fit() {
    _glommerax_with_options '--for --help --version' '--for'
}

_glommerax_check() {
    _glommerax_with_options '--for --no-warnings --format=json --format=text --color=auto --color=always --color=never --help --version' '--for'
}

# An editor starts the language server; a user only asks it what it is.
_glommerax_lsp() {
    COMPREPLY=()
    _glommerax_words '--stdio --help --version' "${COMP_WORDS[COMP_CWORD]}"
}

complete -F _glommerax glommerax
complete -F _glommerax_days glommerax-days
complete -F _glommerax_fit glommerax-fit
complete -F _glommerax_check glommerax-check
complete -F _glommerax_lsp glommerax-lsp
