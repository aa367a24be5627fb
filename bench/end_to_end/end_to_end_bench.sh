#!/usr/bin/env bash
# The run command's whole batch from outside, as a clerk's machine sees it:
# seeds the demo payroll, starts wnmplinz-server on loopback and runs zxmenu
# in batch mode over the current month, both layouts written as PDF. Prints
# ms per slip, pages per second and the peak memory of zxmenu and of the
# server, for this tree and for a reference commit built in a second worktree,
# in interleaved rounds judged by their medians.
#
#   bash bench/end_to_end/end_to_end_bench.sh [employees...]   (default 1000 10000)
#
# Settings: BENCH_BUILD_DIR (build-bench; the reference is built once and kept
# in its base-<commit>/ folder), BENCH_E2E_BASE (6194125), BENCH_E2E_ROUNDS (3),
# BENCH_E2E_LARGE=1 adds 50,000 employees (about 15 more minutes).
# Targets: at 10,000 employees ms per slip at most 0.7 times the reference's
# and zxmenu at most 200 MiB; at 50,000 zxmenu at most 700 MiB. The slips'
# text is compared with the reference's and shown, not judged: other changes
# may alter the slips on purpose. Exit 1 on a missed target, 2 on a failure.
# Read whole before it runs: a rebase during a run cannot change it underfoot.
{
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=/dev/null
source scripts/server-port.sh
started=$(date +%s)

build_dir=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
rounds=${BENCH_E2E_ROUNDS:-3}
base=$(git rev-parse --verify --quiet "${BENCH_E2E_BASE:-6194125}^{commit}") || {
    echo "end_to_end: no commit ${BENCH_E2E_BASE:-6194125}" >&2
    exit 2
}
base_name=${base:0:7}
if [ $# -gt 0 ]; then
    sizes=("$@")
else
    sizes=(1000 10000)
    [ -n "${BENCH_E2E_LARGE:-}" ] && sizes+=(50000)
fi
for tool in /usr/bin/time pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "end_to_end: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

# The programs of this tree, and those of the reference in its own worktree.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target end_to_end_bench -j"$(nproc)" >/dev/null
base_dir="$build_dir/base-$base_name"
mkdir -p "$base_dir"
if [ ! -e "$base_dir/src/CMakeLists.txt" ]; then
    echo "end_to_end: building $base_name in $base_dir (once)"
    git worktree prune
    rm -rf "$base_dir/src"
    git worktree add --detach -q "$base_dir/src" "$base"
fi
# Its warnings are not ours to mend: they stay in the log.
if ! { cmake -S "$base_dir/src" -B "$base_dir/build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$base_dir/build" -j"$(nproc)" \
           --target zxmenu WNmPlinz ZxParams ZxError wnmplinz-server; } >"$base_dir/build.log" 2>&1; then
    tail -n 30 "$base_dir/build.log" >&2
    echo "end_to_end: building $base_name failed (log in $base_dir/build.log)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wnmplinz-e2e-XXXXXX")
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The run command's settings.
export WNMPLINZ_DEMO_PASSWORD=${WNMPLINZ_DEMO_PASSWORD:-demo}
export ZXMENU_LOGIN2=$WNMPLINZ_DEMO_PASSWORD
export ZX_LOCALE=${ZX_LOCALE:-es_CO}
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi
export VARSIL_ROOT="$work/varsil"
mkdir -p "$VARSIL_ROOT/Version"
printf '[MONTO]\r\nunidad=PESO\r\nunidades=PESOS\r\nCentavos=CENTAVOS\r\nterminal=MCTE\r\nformato_centavo=$U\r\n' \
    >"$VARSIL_ROOT/Version/textos.ini"

# One batch: bin folder, seeded payroll, output folder. Prints the wall time
# in ns, the slips, the pages of both files and the peaks in KiB of zxmenu
# and the server.
run_batch() {
    local bin=$1 db=$2 out=$3
    rm -rf "$out"
    mkdir -p "$out"
    cp "$db" "$out/payroll.db"
    # There before the server opens it, so that polling it cannot fail.
    : >"$out/server.log"
    "$bin/wnmplinz-server" --db "$out/payroll.db" --host 127.0.0.1 --port 0 >"$out/server.log" 2>&1 &
    server_pid=$!
    local port
    if ! port=$(wait_for_server_port "$out/server.log" "$server_pid"); then
        echo "end_to_end: $bin/wnmplinz-server did not start:" >&2
        cat "$out/server.log" >&2
        return 1
    fi
    cat >"$out/job.txt" <<EOF
click DBQbe1 then BtnAceptar
check ChkPagina off
click BitBtnPrelimin
export pdf $out/comprobantes.pdf
close-preview
check ChkPagina on
click BitBtnPrelimin
export pdf $out/paginas.pdf
close-preview
EOF
    local status=0 begin end
    begin=$(date +%s%N)
    /usr/bin/time -f %M -o "$out/zxmenu.peak" "$bin/zxmenu" --server "127.0.0.1:$port" --user CLERK \
        --company 1C --login0 menu --batch-script "$out/job.txt" >"$out/zxmenu.log" 2>&1 || status=$?
    end=$(date +%s%N)
    local server_peak
    server_peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$server_pid/status")
    kill -TERM "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    if [ $status -ne 0 ]; then
        echo "end_to_end: $bin/zxmenu failed (status $status):" >&2
        grep -v propagateSizeHints "$out/zxmenu.log" | tail -n 20 >&2
        return 1
    fi
    local slips vouchers
    slips=$(pdfinfo "$out/paginas.pdf" | awk '/^Pages:/ { print $2 }')
    vouchers=$(pdfinfo "$out/comprobantes.pdf" | awk '/^Pages:/ { print $2 }')
    echo "$((end - begin)) $slips $((slips + vouchers)) $(tail -n 1 "$out/zxmenu.peak") $server_peak"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "the run command's batch, both layouts as PDF: this tree (new) and $base_name, $rounds interleaved rounds"
results="$work/results"
: >"$results"
texts=()
for size in "${sizes[@]}"; do
    db="$work/payroll-$size.db"
    "$build_dir/bin/wnmplinz-seed" --sqlite "$db" --employees "$size" --force >/dev/null || {
        echo "end_to_end: seeding $size employees failed" >&2
        exit 2
    }
    for round in $(seq 1 "$rounds"); do
        # Each round starts with the other build, so drift weighs on both.
        order=(new base)
        [ $((round % 2)) -eq 0 ] && order=(base new)
        for which in "${order[@]}"; do
            bin="$build_dir/bin"
            [ "$which" = base ] && bin="$base_dir/build/bin"
            line=$(run_batch "$bin" "$db" "$work/$which-$size") || exit 2
            echo "$size $which $round $line" >>"$results"
            read -r ns slips pages zx server <<<"$line"
            printf '  %6d employees, round %d, %-7s %6.2f ms per slip, %5d slips\n' "$size" "$round" \
                "$([ "$which" = base ] && echo "$base_name" || echo new)" "$(echo "$ns $slips" | awk '{ print $1 / 1e6 / $2 }')" "$slips"
        done
        if [ "$round" -eq 1 ]; then
            same=yes
            for layout in comprobantes paginas; do
                cmp -s <(pdftotext "$work/new-$size/$layout.pdf" -) <(pdftotext "$work/base-$size/$layout.pdf" -) || same=no
            done
            texts+=("$size:$same")
        fi
    done
    rm -f "$db"
done
rm -rf "$work"/new-* "$work"/base-*

# Medians per size and build; the time ratio is the median of the rounds' ratios.
stat() {  # size build column(ns|slips|pages|zx|server|ms|pps)
    awk -v size="$1" -v which="$2" -v column="$3" '
        $1 == size && $2 == which {
            if (column == "ms") print $4 / 1e6 / $5
            else if (column == "pps") print $6 / ($4 / 1e9)
            else if (column == "zx") print $7 / 1024
            else if (column == "server") print $8 / 1024
            else if (column == "slips") print $5
        }' "$results" | median
}
ratio() {
    awk -v size="$1" '$1 == size { t[$3 " " $2] = $4 / $5 } END { for (k in t) { split(k, p, " "); if (p[2] == "new") print t[k] / t[p[1] " base"] } }' \
        "$results" | median
}

pair() { printf '%s / %s' "$(printf "%.${3}f" "$1")" "$(printf "%.${3}f" "$2")"; }
echo
printf '%9s %6s %22s %22s %22s %22s %6s\n' employees slips "ms/slip new/$base_name" \
    "pages/s new/$base_name" "zxmenu MiB new/$base_name" "server MiB new/$base_name" ratio
missed=0
for size in "${sizes[@]}"; do
    printf '%9d %6d %22s %22s %22s %22s %6.2f\n' "$size" "$(stat "$size" new slips)" \
        "$(pair "$(stat "$size" new ms)" "$(stat "$size" base ms)" 2)" \
        "$(pair "$(stat "$size" new pps)" "$(stat "$size" base pps)" 0)" \
        "$(pair "$(stat "$size" new zx)" "$(stat "$size" base zx)" 0)" \
        "$(pair "$(stat "$size" new server)" "$(stat "$size" base server)" 0)" "$(ratio "$size")"
done
echo "(medians of $rounds rounds; ratio: ms per slip, new over $base_name, median of the rounds' ratios)"
echo
# target <what> <value> <limit> <unit>
target() {
    local verdict=met
    awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' || { verdict=MISSED; missed=1; }
    printf 'target: %s %.2f%s (at most %s%s): %s\n' "$1" "$2" "$4" "$3" "$4" "$verdict"
}
for size in "${sizes[@]}"; do
    case $size in
        10000)
            target "ms per slip at 10,000 employees over $base_name's" "$(ratio 10000)" 0.7 x
            target "zxmenu peak at 10,000 employees" "$(stat 10000 new zx)" 200 " MiB" ;;
        50000)
            target "zxmenu peak at 50,000 employees" "$(stat 50000 new zx)" 700 " MiB" ;;
    esac
done
for entry in "${texts[@]}"; do
    if [ "${entry#*:}" = yes ]; then
        echo "slips at ${entry%%:*} employees: the text of both files is the same as $base_name's"
    else
        echo "slips at ${entry%%:*} employees: the text differs from $base_name's (not judged)"
    fi
done
elapsed=$(($(date +%s) - started))
echo "end_to_end: $((elapsed / 60)) min $((elapsed % 60)) s"
exit $missed
}
