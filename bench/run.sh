#!/usr/bin/env bash
# Every benchmark under bench/ in one run, each figure as a ratio to its floor
# measured in the same run.
#
#   bash bench/run.sh [program...]     (default: every *_bench program)
#
# Builds the benchmark programs in Release into $BENCH_BUILD_DIR (build-bench).
# Google Benchmark programs: a benchmark named *Floor* is the floor of the
# others in its program; without one, a family's smallest size is the floor
# of its larger sizes (the set-size ratio is printed beside). Plain programs
# measure their floors themselves and print their ratios and targets; a
# folder's <name>_bench.sh script is run as one (its custom target builds
# what it runs). The exit status is 1 when a program fails or reports a
# missed target. load_bench gets a throw-away PostgreSQL (scripts/test-postgres.sh)
# unless ZX_TEST_PG names one.
# Read whole before it runs: a rebase during a run cannot change it underfoot.
{
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BENCH_BUILD_DIR:-build-bench}
mapfile -t all < <(sed -n 's/^ *add_\(executable\|custom_target\)(\([a-z_]*_bench\).*/\2/p' \
    bench/*/CMakeLists.txt | sort)
if [ $# -gt 0 ]; then programs=("$@"); else programs=("${all[@]}"); fi
[ ${#programs[@]} -gt 0 ] || { echo "bench: no benchmark programs under bench/"; exit 1; }

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target "${programs[@]}" -j"$(nproc)" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/wnmplinz-bench-XXXXXX")
pg_started=0
cleanup() {
    [ $pg_started -eq 0 ] || stop_test_postgres
    rm -rf "$work"
}
trap cleanup EXIT
# The load benchmark runs on PostgreSQL too: a throw-away one unless ZX_TEST_PG
# names a server; without PostgreSQL it says so and runs SQLite alone.
if [[ " ${programs[*]} " == *" load_bench "* ]] && [ -z "${ZX_TEST_PG:-}" ] &&
    [ -f scripts/test-postgres.sh ]; then
    # shellcheck source=/dev/null
    source scripts/test-postgres.sh
    if start_test_postgres >/dev/null; then
        pg_started=1
    else
        echo "bench: no throw-away PostgreSQL; load_bench runs on SQLite alone"
    fi
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi

# Ratios from a Google Benchmark JSON file (one field per line).
ratios() {
    awk -v program="$1" '
        function field(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
        /"name":/ { name = field($0) }
        /"run_type":/ { iteration = field($0) == "iteration" }
        /"real_time":/ { time = field($0) + 0 }
        /"time_unit":/ {
            if (!iteration) next
            unit = field($0)
            scale = unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1
            n++; names[n] = name; ns[n] = time * scale
            split(name, parts, "/"); family[n] = parts[1]
            size[n] = (parts[2] ~ /^[0-9]+$/) ? parts[2] + 0 : 0
            if (name ~ /Floor/) floor = n
        }
        function show(v) { return v >= 1e9 ? sprintf("%.2f s", v / 1e9) : v >= 1e6 ? sprintf("%.1f ms", v / 1e6) : v >= 1e3 ? sprintf("%.1f us", v / 1e3) : sprintf("%.0f ns", v) }
        END {
            for (i = 1; i <= n; i++) {
                if (floor) {
                    if (i == floor) continue
                    printf "  %-14s %-40s %10s  %6.2f x %s (%s)\n", program, names[i], show(ns[i]), ns[i] / ns[floor], names[floor], show(ns[floor])
                    continue
                }
                base = 0
                for (j = 1; j <= n; j++)
                    if (family[j] == family[i] && size[j] > 0 && (!base || size[j] < size[base])) base = j
                if (!base || base == i) continue
                printf "  %-14s %-40s %10s  %6.2f x %s (%s), set %gx\n", program, names[i], show(ns[i]), ns[i] / ns[base], names[base], show(ns[base]), size[i] / size[base]
            }
        }' "$2"
}

summary=()
failed=0
export BENCH_BUILD_DIR=$build_dir
for program in "${programs[@]}"; do
    script=""
    for candidate in bench/*/"$program.sh"; do [ -f "$candidate" ] && script=$candidate; done
    if [ -n "$script" ]; then
        binary=(bash "$script")
    else
        binary=("$build_dir/bin/$program")
        [ -x "${binary[0]}" ] || { echo "bench: $program was not built"; summary+=("$program: not built"); failed=1; continue; }
    fi
    echo "=== $program"
    status=0
    listing=$(grep -l "add_[a-z_]*($program\b" bench/*/CMakeLists.txt | head -n 1)
    if grep -q 'benchmark::benchmark' "$listing"; then
        "${binary[@]}" --benchmark_out="$work/$program.json" --benchmark_out_format=json || status=$?
        if [ -s "$work/$program.json" ]; then
            ratios "$program" "$work/$program.json" | tee "$work/$program.ratios"
        fi
    else
        { "${binary[@]}" 2>&1 && echo 0 >"$work/$program.status" || echo $? >"$work/$program.status"; } | grep -v 'propagateSizeHints' |
            tee "$work/$program.out"
        status=$(cat "$work/$program.status")
        # Its ratio and target lines, with the rows of a table whose header
        # names the ratio.
        awk '/ratio| over |^target/ { print; table = /ratio *$/; next }
             table && /^ *[0-9]/ { print; next }
             { table = 0 }' "$work/$program.out" | sed "s/^/  $program: /" >"$work/$program.ratios"
    fi
    [ $status -eq 0 ] || failed=1
    summary+=("$program: $([ $status -eq 0 ] && echo done || echo "status $status (target missed or failure)")")
done

echo
echo "=== ratios to the floors of this run"
for program in "${programs[@]}"; do
    [ -f "$work/$program.ratios" ] && cat "$work/$program.ratios"
done
echo
printf '%s\n' "${summary[@]}"
exit $failed
}
