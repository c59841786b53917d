#!/usr/bin/env bash
# Builds the Debian package of this build tree with CPack into a temporary
# folder and checks it without installing anything on this machine:
#   contents  unpacks it with dpkg-deb -x, checks its metadata and file list,
#             and runs the unpacked glommerax on examples/hello.glx;
#   lintian   has lintian check it and fails on any error.
# Usage: package_test.sh contents|lintian BUILD_DIR SOURCE_DIR PROGRAM...
# The PROGRAMs are the executables the package must hold in /usr/bin, each
# with its manual page.
set -euo pipefail
mode=$1 build=$2 source=$3
shift 3
programs=("$@")

source "$source/tests/support/require_tool.sh"
require_tool cpack
require_tool dpkg-deb
require_tool dpkg-shlibdeps
[ "$mode" = lintian ] && require_tool lintian

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb"; exit 1; }
deb=${debs[0]}

if [ "$mode" = lintian ]; then
    lintian --fail-on error "$deb" || fail "lintian reports an error"
    exit $((failures > 0))
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glommerax ] || fail "Package is $(field Package)"
[ "$(field Section)" = interpreters ] || fail "Section is $(field Section)"
[[ "$(field Depends)" == *libc6* ]] || fail "Depends lacks libc6: $(field Depends)"
[ -n "$(field Description)" ] || fail "no Description"
changelog_version=$(sed -n '1s/^glommerax (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
[ "$(field Version)" = "$changelog_version" ] ||
    fail "Version $(field Version) is not the changelog's $changelog_version"

root=$work/root
dpkg-deb -x "$deb" "$root"

# Each program in bin/ with its manual page, and nothing else in bin/.
for program in "${programs[@]}"; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is missing"
    [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "the manual page of $program is missing"
    [ -f "$root/usr/share/bash-completion/completions/$program" ] ||
        fail "the completion of $program is missing"
done
actual=$(ls "$root/usr/bin" | sort | paste -sd ' ')
expected=$(printf '%s\n' "${programs[@]}" | sort | paste -sd ' ')
[ "$actual" = "$expected" ] || fail "usr/bin holds '$actual', expected '$expected'"

# The editor files and the completion, as they stand in the source.
while read -r packaged original; do
    cmp -s "$root/$packaged" "$source/$original" || fail "$packaged differs from $original or is missing"
done <<'FILES'
usr/share/vim/vimfiles/syntax/glommerax.vim editors/vim/syntax/glommerax.vim
usr/share/vim/vimfiles/ftdetect/glommerax.vim editors/vim/ftdetect/glommerax.vim
usr/share/vim/vimfiles/ftplugin/glommerax.vim editors/vim/ftplugin/glommerax.vim
usr/share/vim/vimfiles/compiler/glommerax.vim editors/vim/compiler/glommerax.vim
usr/share/glommerax/textmate/glommerax.tmLanguage.json editors/textmate/glommerax.tmLanguage.json
usr/share/glommerax/textmate/package.json editors/textmate/package.json
usr/share/glommerax/textmate/language-configuration.json editors/textmate/language-configuration.json
usr/share/bash-completion/completions/glommerax completion/glommerax.bash
usr/share/zsh/vendor-completions/_glommerax completion/_glommerax
usr/share/doc/glommerax/copyright packaging/copyright
FILES
# The licence, in the machine-readable form, by its SPDX identifier.
grep -qx 'License: MIT' "$root/usr/share/doc/glommerax/copyright" ||
    fail "the copyright file does not name the MIT licence"
gzip -dc "$root/usr/share/doc/glommerax/changelog.Debian.gz" | cmp -s - "$source/packaging/changelog" ||
    fail "changelog.Debian.gz is not packaging/changelog"

# Every link stays inside the package, and every manual page decompresses.
while IFS= read -r -d '' link; do
    [ -e "$link" ] || fail "the link ${link#"$root"/} leads nowhere in the package"
done < <(find "$root" -type l -print0)
for page in "$root"/usr/share/man/man1/*.gz; do
    gzip -t "$page" 2>/dev/null || fail "${page#"$root"/} is no gzip file"
done

# The unpacked interpreter runs a program (hello.glx loads on every day).
mkdir "$work/run"
cp "$source/examples/hello.glx" "$work/run/"
output=$(cd "$work/run" && "$root/usr/bin/glommerax" hello.glx)
[ "$output" = "Hello, world!" ] || fail "the unpacked glommerax printed '$output'"

echo "checked $deb"
exit $((failures > 0))
