#!/usr/bin/env bash
# The layering check passes on the build as declared and fails when a cycle,
# an undeclared dependency, an upward include (between libraries or between
# the folders of one) or an upward call comes back.
#   check_layers_test.sh <layers file> <source root> <object file that calls a command class>
set -uo pipefail
layers=$1
root=$2
upward_object=$3
check=$root/tools/check-layers
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# expect pass|fail <label> <layers file> [<source root> [<text the failure names>]]
expect() {
    "$check" "$3" "${4:-$root}" >"$tmp/out" 2>&1
    local rc=$?
    if { [ "$1" = pass ] && [ $rc -ne 0 ]; } || { [ "$1" = fail ] && [ $rc -eq 0 ]; }; then
        echo "FAIL: $2: expected the check to $1"
        cat "$tmp/out"
        status=1
    elif [ -n "${5:-}" ] && ! grep -qF "$5" "$tmp/out"; then
        echo "FAIL: $2: the check failed without naming \"$5\""
        cat "$tmp/out"
        status=1
    else
        echo "ok: $2"
    fi
}

expect pass "the build as declared" "$layers"

# The foundation linking back to the platform layer: a cycle.
awk '$1 == "foundation" { $4 = ($4 == "" ? "" : $4 ",") "platform_linux" } { print }' "$layers" >"$tmp/cycle"
expect fail "a cycle" "$tmp/cycle" "$root" "foundation declares platform_linux"

# The object floor without the language core it calls and includes.
awk '$1 == "engine_objects" { n = split($4, d, ","); $4 = ""; for (i = 1; i <= n; i++) if (d[i] != "engine_script") $4 = $4 ($4 == "" ? "" : ",") d[i] } { print }' \
    "$layers" >"$tmp/undeclared"
expect fail "an undeclared dependency" "$tmp/undeclared" "$root" "(engine_objects) includes engine/script/"

# A runtime header including a command class's header. The copy of the tree
# links every folder back to the sources but the runtime's, which gets one
# file more.
mkdir -p "$tmp/root"
while read -r _ _ folders _; do
    for d in ${folders//,/ }; do
        case "$d" in
        engine/runtime)
            mkdir -p "$tmp/root/$d"
            ln -s "$root/$d"/* "$tmp/root/$d/"
            printf '#include "engine/syntax/statement-factory.h"\n' >"$tmp/root/$d/upward.h"
            ;;
        *)
            # A folder inside one already linked is reached through it.
            parent=$d
            while [ "$parent" != "${parent%/*}" ] && [ ! -L "$tmp/root/$parent" ]; do parent=${parent%/*}; done
            [ -L "$tmp/root/$parent" ] && continue
            mkdir -p "$tmp/root/${d%/*}"
            ln -s "$root/$d" "$tmp/root/$d"
            ;;
        esac
    done
done <"$layers"
expect fail "an upward include inside the engine" "$layers" "$tmp/root" \
    "engine/runtime/upward.h (engine_runtime) includes engine/syntax/statement-factory.h of engine_syntax"

# Inside the object floor, files of a low folder including a higher one: a
# new .cpp, a header, and a listed exception whose include is gone. The copy
# links every folder of the floor but the base's, which gets the new file.
objects=$tmp/objects-root/engine/objects
mkdir -p "$objects/object" "$tmp/objects-root/tools"
for d in "$root"/engine/objects/*; do
    [ "${d##*/}" = object ] || ln -s "$d" "$objects/"
done
ln -s "$root"/engine/objects/object/* "$objects/object/"
cp "$root/tools/folder-order.txt" "$tmp/objects-root/tools/"
expect pass "the object floor's folders as they are" "$layers" "$tmp/objects-root"
printf '#include "engine/objects/stack/stack.h"\n' >"$objects/object/upward.cpp"
expect fail "an upward include of a new file" "$layers" "$tmp/objects-root" \
    "engine/objects/object/upward.cpp (engine/objects/object) includes engine/objects/stack/stack.h"
mv "$objects/object/upward.cpp" "$objects/object/upward.h"
expect fail "a header including a higher folder" "$layers" "$tmp/objects-root" \
    "engine/objects/object/upward.h (engine/objects/object) includes engine/objects/stack/stack.h"
rm "$objects/object/upward.h"
echo "engine/objects/object/object.cpp engine/objects/storage/capsule.h" >>"$tmp/objects-root/tools/folder-order.txt"
expect fail "a listed upward include no longer made" "$layers" "$tmp/objects-root" \
    "lists engine/objects/object/object.cpp engine/objects/storage/capsule.h"

# The runtime archive holding a call to a command class's factory.
runtime_archive=$(awk '$1 == "engine_runtime" { print $2 }' "$layers")
cp "$runtime_archive" "$tmp/libengine_runtime.a"
ar q "$tmp/libengine_runtime.a" "$upward_object"
awk -v a="$tmp/libengine_runtime.a" '$1 == "engine_runtime" { $2 = a } { print }' "$layers" >"$tmp/upward-call"
expect fail "an upward call inside the engine" "$tmp/upward-call" "$root" \
    "engine_runtime needs TQStatementCreate(unsigned short) from engine_syntax"

exit $status
