# Completes command lines in an interactive shell on a pseudo-terminal, as a
# user pressing Tab would, and checks what the screen then shows.
# Usage: zsh -f complete_on_terminal.zsh SHELL SETUP CASES
#   SHELL  the command that starts the interactive shell
#   SETUP  commands the shell runs first (loading the completion); what
#          they print must not hold the word SETUP-FAILED
#   CASES  lines "command line|words the screen must show|words it must not",
#          words separated by blanks
# Each command line gets three tabs (the first completes, a later one lists a
# choice); then the line is run prefixed with "echo SCREEN:", so that the
# completed line shows as well.
zmodload zsh/zpty
failures=0
fail() { print -r -- "FAIL: $*"; failures=$((failures + 1)); }

zpty term "$1"
# Each command ends its output with a word that its echoed line does not
# hold; reading waits for that word and for the prompt after it, since only
# then does the line editor read what is typed.
zpty -w term "PS1='ready> '; $2; echo END\$((0))"
zpty -r -m term screen '*END0*ready> *' || { print "the shell did not start"; exit 1; }
# The echoed setup holds the word only split in two by quotes.
if [[ $screen == *SETUP-FAILED* ]]; then
    print -r -- "FAIL: the setup failed: ${(j: :)${=${screen//[[:cntrl:]]/ }}}"
    exit 1
fi

count=0
while IFS='|' read -r line shown hidden; do
    count=$((count + 1))
    zpty -w -n term "$line"$'\t\t\t\C-a'"echo SCREEN: "$'\C-e'"; echo END\$(($count))"$'\n'
    zpty -r -m term screen "*END${count}*ready> *"
    # Control bytes as blanks and blanks squeezed, for the messages.
    screen=${(j: :)${=${screen//[[:cntrl:]]/ }}}
    for word in ${=shown}; do
        [[ $screen == *"$word"* ]] || fail "'$line' does not show $word: $screen"
    done
    for word in ${=hidden}; do
        [[ $screen != *"$word"* ]] || fail "'$line' shows $word: $screen"
    done
done <<<"$3"
zpty -d term
print -r -- "$count command lines completed, $failures failed"
exit $((failures > 0))
