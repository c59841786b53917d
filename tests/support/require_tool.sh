# Sourced by the shell tests. require_tool NAME ends the test as skipped
# (status 77, which their CTest entries name) when the command NAME is
# missing, or as failed when GLOMMERAX_REQUIRE_TOOLS is set, as .ci/run sets
# it after installing every tool.
require_tool() {
    command -v "$1" >/dev/null && return 0
    echo "$1 is missing: run .ci/install-tools"
    [ -n "${GLOMMERAX_REQUIRE_TOOLS:-}" ] && exit 1
    exit 77
}
