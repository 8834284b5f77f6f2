#!/usr/bin/env bash
# Runs every fuzz target (each fuzz/*.cpp but the seed driver) for SECONDS,
# JOBS of them at once, each from a copy of its seed corpus, and fails when
# any of them found a crash, a leak, a slow input or one that needs too much
# memory. What a run makes stays under build/fuzz: the growing corpora in
# corpus/<target>, the reproducers in findings/<target>, the output in
# logs/<target>.log.
#
# Usage: fuzz/run-fuzzers.sh SECONDS JOBS (from the top of the source tree,
# after the fuzz configuration was built).
set -uo pipefail

out=build/fuzz

# The longest input libFuzzer makes for a target (its default is 4 KiB):
# formats whose files run larger get room to grow, up to what the target
# itself reads (its fuzz::Begin limit).
max_len() {
    case $1 in
        capsule_fuzz|capsule_file_fuzz) echo 262144 ;;
        stack_file_fuzz|stackfile_stream_fuzz|script_only_fuzz|object_record_fuzz|card_record_fuzz|\
        object_pickle_fuzz|typed_value_fuzz|array_decode_fuzz|handler_list_fuzz|script_parse_fuzz|module_fuzz|\
        qdct_fuzz|png_fuzz|gif_fuzz|jpeg_fuzz|bmp_fuzz|netpbm_fuzz|xbm_fuzz|xpm_fuzz|xwd_fuzz|image_load_fuzz|\
        image_record_fuzz|kxd_fuzz|gzip_fuzz|file_load_fuzz|file_read_fuzz|charset_fuzz|datagram_fuzz|\
        certificate_fuzz|hypercard_import_fuzz|hypercard_build_fuzz) echo 65536 ;;
        patterns_fuzz|chunk_walk_fuzz|process_fuzz) echo 16384 ;;
        *) echo 4096 ;;
    esac
}

# One target; its exit status goes to logs/<target>.status.
run_one() {
    local name=$1 seconds=$2
    local work=$out/corpus/$name findings=$out/findings/$name log=$out/logs/$name.log
    rm -rf "$findings" "$out/logs/$name.status"
    mkdir -p "$work" "$findings" "$out/logs"
    cp -n "fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
    echo "== $name: fuzzing for $seconds s"
    # A slow input (10 s) and one that needs more than 2 GiB are findings like
    # a crash; libFuzzer keeps the input that caused it.
    "$out/fuzz/$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" >"$log" 2>&1
    echo $? >"$out/logs/$name.status"
    echo "== $name: done"
}

if [ "${1:-}" = --one ]; then
    run_one "$2" "$3"
    exit 0
fi

seconds=${1:?seconds}
jobs=${2:?jobs}
mkdir -p "$out/logs"

names=()
for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = seed-driver ] && continue
    if [ ! -x "$out/fuzz/$name" ]; then
        echo "fuzz: $out/fuzz/$name was not built" >&2
        exit 1
    fi
    rm -f "$out/logs/$name.status"
    names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets under fuzz/" >&2; exit 1; }

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash "$0" --one {} "$seconds"

echo
echo "== fuzz summary ($seconds s per target, $jobs at once)"
failed=()
for name in "${names[@]}"; do
    log=$out/logs/$name.log
    status=$(cat "$out/logs/$name.status" 2>/dev/null || echo "not run")
    cov=$(grep -Eo 'cov: [0-9]+' "$log" 2>/dev/null | tail -1)
    execs=$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$log" 2>/dev/null | grep -Eo '[0-9]+$')
    findings=$(find "$out/findings/$name" -type f 2>/dev/null | sort)
    if [ "$status" = 0 ] && [ -z "$findings" ]; then
        verdict=ok
    else
        verdict=FAILED
        failed+=("$name")
    fi
    printf '%-28s %-7s %-10s executions: %s\n' "$name" "$verdict" "${cov:-cov: ?}" "${execs:-?}"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo
    echo "== failing targets"
    for name in "${failed[@]}"; do
        echo "$name (exit status $(cat "$out/logs/$name.status" 2>/dev/null || echo '?'); log $out/logs/$name.log)"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|[a-z_]+: )' "$out/logs/$name.log" 2>/dev/null | head -3 | sed 's/^/    /'
        find "$out/findings/$name" -type f 2>/dev/null | sort | sed 's/^/    reproducer: /'
        echo "    replay: $out/fuzz/$name <reproducer>"
    done
    exit 1
fi
