#!/usr/bin/env bash
# A throw-away PostgreSQL for the server tests, sourced by scripts/test.sh:
#   start_test_postgres  initdb in a temporary folder, start on a free loopback
#                        port, make the two roles the tests use and export
#                        ZX_TEST_PG (libpq key=value pairs of zx_owner, which
#                        creates, seeds and owns the test databases and reads
#                        the server's own tables), ZX_TEST_PG_READER (those of
#                        zx_reader, the role the server reads payrolls
#                        through: no superuser, SELECT granted by the seed)
#                        and ZX_REQUIRE_PG=1 so that the tests fail without it
#   stop_test_postgres   stop it and remove the folder
# As root (CI) the server runs as the "postgres" user.

_zx_pg_bindir() {
    local dir
    dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then
        echo "$dir"
    elif command -v initdb >/dev/null 2>&1; then
        dirname "$(command -v initdb)"
    fi
}

_zx_pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        # From / so that postgres need not enter the caller's folder (/root, say).
        (cd / && runuser -u postgres -- "$@")
    else
        "$@"
    fi
}

_zx_pg_loud_failure() {
    echo "" >&2
    echo "################################################################" >&2
    echo "##  TEST POSTGRESQL COULD NOT START: $1" >&2
    echo "##  The server tests against PostgreSQL cannot run; failing." >&2
    echo "################################################################" >&2
    [ -n "${ZX_PG_DIR:-}" ] && [ -f "$ZX_PG_DIR/server.log" ] && tail -n 30 "$ZX_PG_DIR/server.log" >&2
    return 1
}

_zx_pg_free_port() {
    local port tries=0
    while [ $tries -lt 200 ]; do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
        tries=$((tries + 1))
    done
    return 1
}

start_test_postgres() {
    local bindir port
    bindir=$(_zx_pg_bindir)
    [ -n "$bindir" ] || { _zx_pg_loud_failure "initdb not found (is the postgresql package installed?)"; return 1; }
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
        _zx_pg_loud_failure "running as root and there is no postgres user"
        return 1
    fi
    ZX_PG_DIR=$(mktemp -d /tmp/wnmplinz-pg-XXXXXX) || { _zx_pg_loud_failure "no temporary folder"; return 1; }
    export ZX_PG_DIR
    [ "$(id -u)" -eq 0 ] && chown postgres "$ZX_PG_DIR"
    if ! _zx_pg_as_owner "$bindir/initdb" -D "$ZX_PG_DIR/data" -U postgres --auth=trust \
        -E UTF8 --no-locale >"$ZX_PG_DIR/initdb.log" 2>&1; then
        cat "$ZX_PG_DIR/initdb.log" >&2
        _zx_pg_loud_failure "initdb failed"
        return 1
    fi
    port=$(_zx_pg_free_port) || { _zx_pg_loud_failure "no free port"; return 1; }
    if ! _zx_pg_as_owner "$bindir/pg_ctl" -D "$ZX_PG_DIR/data" -l "$ZX_PG_DIR/server.log" -w -t 60 \
        -o "-p $port -k $ZX_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=400" start >/dev/null; then
        _zx_pg_loud_failure "pg_ctl start failed"
        return 1
    fi
    export ZX_PG_BINDIR="$bindir"
    # The owner may end the reader's sessions (to drop a test database), the
    # reader nobody's but its own.
    if ! _zx_pg_as_owner "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U postgres \
        -d postgres -c "CREATE ROLE zx_reader LOGIN" -c "CREATE ROLE zx_owner LOGIN CREATEDB" \
        -c "GRANT zx_reader TO zx_owner" >"$ZX_PG_DIR/roles.log" 2>&1; then
        cat "$ZX_PG_DIR/roles.log" >&2
        _zx_pg_loud_failure "the test roles could not be made"
        return 1
    fi
    export ZX_TEST_PG="host=127.0.0.1 port=$port user=zx_owner dbname=postgres"
    export ZX_TEST_PG_READER="host=127.0.0.1 port=$port user=zx_reader"
    export ZX_REQUIRE_PG=1
    echo "test-postgres: PostgreSQL running on 127.0.0.1:$port ($ZX_PG_DIR)"
}

stop_test_postgres() {
    if [ -n "${ZX_PG_DIR:-}" ] && [ -d "$ZX_PG_DIR/data" ]; then
        _zx_pg_as_owner "${ZX_PG_BINDIR:-$(_zx_pg_bindir)}/pg_ctl" -D "$ZX_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    [ -n "${ZX_PG_DIR:-}" ] && rm -rf "$ZX_PG_DIR"
    unset ZX_TEST_PG ZX_TEST_PG_READER ZX_PG_DIR
}
