#!/usr/bin/env bash
# The layering check passes on the build as declared and fails when a cycle or
# an undeclared dependency comes back.
#   check_layers_test.sh <layers file> <source root>
set -uo pipefail
layers=$1
root=$2
check=$root/tools/check-layers
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

expect() {  # expect pass|fail <label> <layers file>
    "$check" "$3" "$root" >"$tmp/out" 2>&1
    local rc=$?
    if { [ "$1" = pass ] && [ $rc -ne 0 ]; } || { [ "$1" = fail ] && [ $rc -eq 0 ]; }; then
        echo "FAIL: $2: expected the check to $1"
        cat "$tmp/out"
        status=1
    else
        echo "ok: $2"
    fi
}

expect pass "the build as declared" "$layers"

# The foundation linking back to the platform layer: a cycle.
awk '$1 == "foundation" { $4 = ($4 == "" ? "" : $4 ",") "platform_linux" } { print }' "$layers" >"$tmp/cycle"
expect fail "a cycle" "$tmp/cycle"

# The engine without the graphics library it calls and includes.
awk '$1 == "engine" { n = split($4, d, ","); $4 = ""; for (i = 1; i <= n; i++) if (d[i] != "graphics") $4 = $4 ($4 == "" ? "" : ",") d[i] } { print }' \
    "$layers" >"$tmp/undeclared"
expect fail "an undeclared dependency" "$tmp/undeclared"

exit $status
