#!/usr/bin/env bash
# The run command. Installs what is needed, builds, seeds the demo payroll,
# starts wnmplinz-server on loopback and runs zxmenu with the pay-slip module:
#   - without a display (or with --batch) zxmenu drives the module's form in
#     batch mode: the pay slips of the demo company for the current month,
#     written as PDF in both layouts to the output folder;
#   - with a display (DISPLAY or WAYLAND_DISPLAY set, or --window) it opens
#     the real window; the server stops when the window closes.
#
#   bash scripts/run.sh [--batch | --window] [--out DIR] [--pg [--seed]]
#                       [--no-install] [--no-build]
#
#   --out DIR      folder for the PDF files (default ./out)
#   --pg           serve the PostgreSQL database of WNMPLINZ_PG (the reading
#                  role) and WNMPLINZ_PG_OWN (the role of the server's own
#                  tables), libpq key=value pairs taken from the environment,
#                  passwords from ~/.pgpass, PGPASSFILE or a service file,
#                  never from a command line; --seed first fills it with the
#                  demo payroll as WNMPLINZ_PG_OWN and grants the reading role
#                  its rights (the database must hold no tables)
#   --no-install, --no-build   skip those steps (the build must exist)
#
# Settings: BUILD_DIR (build), ZX_RUN_USER (CLERK), ZX_RUN_COMPANY (1C),
# WNMPLINZ_DEMO_PASSWORD (demo), ZX_LOCALE (es_CO), VARSIL_ROOT (build/demo/varsil,
# with the demo's textos.ini).
set -euo pipefail
caller_dir=$(pwd)
cd "$(dirname "$0")/.."
# shellcheck source=/dev/null
source scripts/server-port.sh

mode=""
out_dir="out"
pg=""
seed_pg=0
install=1
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --batch) mode=batch ;;
        --window) mode=window ;;
        --out) [ $# -ge 2 ] || { echo "run: --out needs a folder" >&2; exit 2; }; out_dir=$2; shift ;;
        --pg)
            if [ $# -ge 2 ] && [ "${2#--}" = "$2" ]; then
                echo "run: --pg takes no connection text: set WNMPLINZ_PG and WNMPLINZ_PG_OWN" \
                    "(passwords in ~/.pgpass or PGPASSFILE), see README.md" >&2
                exit 2
            fi
            pg=1 ;;
        --seed) seed_pg=1 ;;
        --no-install) install=0 ;;
        --no-build) build=0 ;;
        -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
case "$out_dir" in /*) ;; *) out_dir="$caller_dir/$out_dir" ;; esac
if [ -z "$mode" ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then mode=window; else mode=batch; fi
fi

if [ $install -eq 1 ]; then bash scripts/install-deps.sh; fi
if [ $build -eq 1 ]; then bash scripts/build.sh; fi
build_dir=$(cd "${BUILD_DIR:-build}" 2>/dev/null && pwd) || {
    echo "run: no build in ${BUILD_DIR:-build}/ (run without --no-build)" >&2
    exit 1
}
bin="$build_dir/bin"
for program in wnmplinz-seed wnmplinz-server zxmenu; do
    [ -x "$bin/$program" ] || { echo "run: $bin/$program is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wnmplinz-run-XXXXXX")
server_pid=""
stop_server() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        echo "run: server stopped"
    fi
    server_pid=""
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

password=${WNMPLINZ_DEMO_PASSWORD:-demo}
export WNMPLINZ_DEMO_PASSWORD="$password"
if [ -n "$pg" ]; then
    if [ -z "${WNMPLINZ_PG:-}" ] || [ -z "${WNMPLINZ_PG_OWN:-}" ]; then
        echo "run: --pg needs WNMPLINZ_PG (reading role) and WNMPLINZ_PG_OWN (server's own" \
            "tables) in the environment; see README.md" >&2
        exit 2
    fi
    export WNMPLINZ_PG WNMPLINZ_PG_OWN
    if [ $seed_pg -eq 1 ]; then
        # Both connection texts come from the environment.
        "$bin/wnmplinz-seed" --postgres --reader || { echo "run: seeding PostgreSQL failed" >&2; exit 1; }
    fi
    server_args=()
else
    # A fresh demo payroll every run, so that it holds the current month.
    db="$build_dir/demo/wnmplinz.db"
    mkdir -p "$build_dir/demo"
    "$bin/wnmplinz-seed" --sqlite "$db" --force || { echo "run: seeding $db failed" >&2; exit 1; }
    server_args=(--db "$db")
fi

# The suite's version folder with its text settings: the currency words of the
# amount in words. A folder given in VARSIL_ROOT is used as it is.
if [ -z "${VARSIL_ROOT:-}" ]; then
    export VARSIL_ROOT="$build_dir/demo/varsil"
    mkdir -p "$VARSIL_ROOT/Version"
    if [ ! -e "$VARSIL_ROOT/Version/textos.ini" ]; then
        printf '[MONTO]\r\nunidad=PESO\r\nunidades=PESOS\r\nCentavos=CENTAVOS\r\nterminal=MCTE\r\nformato_centavo=$U\r\n' \
            >"$VARSIL_ROOT/Version/textos.ini"
    fi
fi

# The log exists before the server opens it, so that polling it cannot fail.
: >"$work/server.log"
"$bin/wnmplinz-server" "${server_args[@]}" --host 127.0.0.1 --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
if ! port=$(wait_for_server_port "$work/server.log" "$server_pid"); then
    echo "run: wnmplinz-server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi
echo "run: wnmplinz-server on 127.0.0.1:$port"

user=${ZX_RUN_USER:-CLERK}
company=${ZX_RUN_COMPANY:-1C}
menu_args=(--server "127.0.0.1:$port" --user "$user" --company "$company" --login0 menu)
export ZXMENU_LOGIN2="$password"
# The demo is a Colombian payroll: its regional settings unless told otherwise.
export ZX_LOCALE=${ZX_LOCALE:-es_CO}

if [ "$mode" = window ]; then
    status=0
    "$bin/zxmenu" "${menu_args[@]}" || status=$?
    exit $status
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi
mkdir -p "$out_dir"
month=$(date +%Y-%m)
vouchers="$out_dir/desprendibles-$month-comprobantes.pdf"
pages="$out_dir/desprendibles-$month-paginas.pdf"
cat >"$work/job.txt" <<EOF
# The whole selection of the current month (the form's default period).
click DBQbe1 then BtnAceptar
check ChkPagina off
click BitBtnPrelimin
export pdf $vouchers
close-preview
check ChkPagina on
click BitBtnPrelimin
export pdf $pages
close-preview
EOF
status=0
"$bin/zxmenu" "${menu_args[@]}" --batch-script "$work/job.txt" || status=$?
case $status in
    0) echo "run: pay slips of $month written to $out_dir/" ;;
    3) echo "run: the module did not open (status 3); see the message above" >&2 ;;
    4) echo "run: no pay slips for $month (status 4); nothing written" >&2 ;;
    *) echo "run: zxmenu failed (status $status); nothing written" >&2 ;;
esac
exit $status
