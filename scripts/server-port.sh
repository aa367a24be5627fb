#!/usr/bin/env bash
# Sourced: wait_for_server_port LOG PID prints the port that a wnmplinz-server
# started with --port 0 names in LOG, once it listens; it fails when the
# server ends first or does not listen within 30 s. LOG must exist before the
# server opens it, so that polling it cannot fail.
wait_for_server_port() {
    local log=$1 pid=$2 port=""
    for _ in $(seq 1 300); do
        port=$(sed -n 's|.*escuchando en http://127\.0\.0\.1:\([0-9][0-9]*\).*|\1|p' "$log")
        [ -n "$port" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$port" ] || return 1
    echo "$port"
}
