# Loads a bash completion file for veltrane into plain bash, as bash-completion does, and checks
# what it offers for a few command lines. No Veltrane runs: `veltrane` is a stand-in on PATH that
# answers `list` with STAND_IN_SLOTS, or fails as the command does when no instance runs.
#
#   bash CheckCompletion.bash share/bash-completion/completions/veltrane
set -u

completion_file=$1
stand_in=$(mktemp -d)
trap 'rm -rf "$stand_in"' EXIT
cat >"$stand_in/veltrane" <<'EOF'
#!/bin/bash
if [[ ${1-} == list && -n ${STAND_IN_SLOTS-} ]]; then
    printf '%b' "$STAND_IN_SLOTS"
    exit 0
fi
echo "veltrane: no running instance" >&2
exit 1
EOF
chmod +x "$stand_in/veltrane"
PATH=$stand_in:$PATH

# shellcheck source=/dev/null
source "$completion_file" || exit 1
registration=$(complete -p veltrane 2>/dev/null)
[[ $registration =~ -F\ ([^ ]+) ]] || { echo "veltrane has no completion function"; exit 1; }
function=${BASH_REMATCH[1]}

failures=0
# expect "WANTED" WORD...: the command line is the words, the last one being completed; WANTED
# holds the offered words, sorted, separated by spaces.
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" veltrane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        >"$stand_in/output" 2>&1
    local errors offered
    errors=$(<"$stand_in/output")
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
    if [[ $offered != "$wanted" || -n $errors ]]; then
        echo "'$COMP_LINE' offers '$offered', not '$wanted'"
        [[ -z $errors ]] || echo "  and writes: $errors"
        failures=$((failures + 1))
    fi
}

expect "--help --version action add get help history list put search" veltrane ""
expect "search" veltrane se
expect "capture-now clear-clipboard fix-layout show-popup show-window toggle-tracking" \
    veltrane action ""
expect "show-popup show-window" veltrane action show
expect "get put" veltrane history ""
expect "--json --limit" veltrane search x --
expect "--json" veltrane search x --limit 5 ""
expect "" veltrane search x --limit ""
expect "" veltrane search ""
expect "--limit" veltrane search --json x ""
expect "" veltrane search -- --x ""
expect "--json" veltrane list ""
expect "" veltrane get ""
STAND_IN_SLOTS='12\ttext\t15:45\thello\n3\tfiles\t15:40\t/a\t/b\n' expect "12 3" veltrane put ""

exit $((failures > 0))
