#!/usr/bin/env bash
# Runs every shell block of the README's "Administrator's guide" as written, in order, on a
# PostgreSQL 15 server that it starts itself: a cluster in a temporary folder, on free ports of
# the loopback address, run by `nobody` when started as root (else by this user), never the
# machine's own cluster and nothing under /etc. The guide's "server", "administrator",
# "station" and "standby" are one machine here, each with a home of its own; the site's values
# are localhost and 127.0.0.1, and the passwords that the blocks ask for come on their input.
# What the guide says in words (restart the server, copy root.crt, start the standby, promote
# it) the script does itself, between the blocks. Then it checks what the steps should have
# made: TLS only from the stations' network, the stations' records, the restored copy, and a
# batch recorded on the standby after the primary stopped.
#
#   check-admin-guide.sh [PATH/TO/zentavo-batch]     (default: build/cli/zentavo-batch)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-${BUILD_DIR:-$root/build}/cli/zentavo-batch}"
pgbin=/usr/lib/postgresql/15/bin
[ -x "$program" ] || { echo "check-admin-guide: no zentavo-batch at $program (build first)" >&2; exit 2; }
[ -x "$pgbin/initdb" ] || { echo "check-admin-guide: PostgreSQL 15 is missing (scripts/setup-debian.sh test)" >&2; exit 2; }

work="$(mktemp -d /tmp/zentavo-admin-guide-XXXXXX)"
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u nobody --); else as=(); fi
primary_data="$work/data"
standby_data="$work/standby"
cleanup() {
    for data in "$primary_data" "$standby_data"; do
        if [ -f "$data/postmaster.pid" ]; then "${as[@]}" "$pgbin/pg_ctl" -D "$data" -m immediate stop >/dev/null 2>&1 || true; fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port="$(free_port)"
port2="$(free_port)"
mkdir -p "$work"/{bin,sock,sock2,server,admin,station,standby-home,blocks}
cp "$program" "$work/bin/zentavo-batch"
# Its translations where it looks for them, beside its bin folder (the guide's output is read in English).
mkdir -p "$work/share/zentavo"
cp -r "$(dirname "$program")/../share/zentavo/translations" "$work/share/zentavo/"
password="Sandbox-only-$RANDOM$RANDOM"
[ ${#as[@]} -eq 0 ] || chown -R nobody: "$work"

# The blocks of the guide, one file each, in order.
python3 - "$root/README.md" "$work/blocks" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
start = text.index("## Administrator's guide")
end = text.index("\n## ", start + 3)
blocks = re.findall(r"```sh\n(.*?)```", text[start:end], re.S)
for i, block in enumerate(blocks):
    open("%s/%02d.sh" % (sys.argv[2], i), "w", encoding="utf-8").write(block)
print(len(blocks))
PY
count=$(ls "$work/blocks" | wc -l)
[ "$count" -eq 10 ] || { echo "check-admin-guide: the guide has $count shell blocks, this script knows 10: bring it up to date" >&2; exit 1; }

# One block, as written, in a home of its own; stdin gives the passwords it asks for.
run_block() {
    local block="$1" home="$2" answers="$3" server_socket="$4"
    echo "== block $block (home $(basename "$home")) $(date +%T)"
    printf "%s\n" $(for ((i = 0; i < answers; i++)); do echo "$password"; done) > "$work/answers"
    mkdir -p -m 700 "$home/.run"
    [ ${#as[@]} -eq 0 ] || chown nobody: "$home/.run"
    (cd "$home" && setsid -w "${as[@]}" env -i HOME="$home" PATH="$work/bin:$pgbin:/usr/bin:/bin" LANG=en_US.UTF-8 XDG_RUNTIME_DIR="$home/.run" \
        QT_QPA_PLATFORM=offscreen PGHOST="$server_socket" PGPORT="$port" PGDATABASE=postgres \
        DBHOST=localhost LISTEN=127.0.0.1 STATIONS=127.0.0.1/32 STANDBY="$standby_data" \
        bash -euo pipefail "$work/blocks/$block.sh" < "$work/answers")
}
pg() { "${as[@]}" "$pgbin/$@"; }
sql() { "${as[@]}" env -i PATH=/usr/bin:/bin "$pgbin/psql" -X -At -h "$work/sock" -p "$port" -d "$1" -c "$2"; }

# The server as Debian's package makes it: peer login for its own user over the socket, SCRAM
# passwords over TCP.
pg initdb -D "$primary_data" -U "$([ ${#as[@]} -eq 0 ] && id -un || echo nobody)" --auth-local=peer \
    --auth-host=scram-sha-256 -E UTF8 --locale=C --no-sync >/dev/null
start_server() { pg pg_ctl -w -D "$1" -l "$1.log" -o "-p $2 -k $3" start >/dev/null; }
start_server "$primary_data" "$port" "$work/sock"

run_block 01 "$work/server" 0 "$work/sock"      # settings, TLS and the certificate
run_block 02 "$work/server" 0 "$work/sock"      # pg_hba.conf
pg pg_ctl -w -D "$primary_data" -l "$primary_data.log" -o "-p $port -k $work/sock" restart >/dev/null
run_block 03 "$work/server" 6 "$work/sock"      # roles and the database

# root.crt to the administrator and the stations, as the guide says.
for home in "$work/admin" "$work/station"; do
    mkdir -p "$home/.postgresql"
    cp "$work/server/root.crt" "$home/.postgresql/root.crt"
    cp "$work/server/root.crt" "$home/root.crt"
done
[ ${#as[@]} -eq 0 ] || chown -R nobody: "$work/admin" "$work/station"
run_block 04 "$work/admin" 1 ""                 # registry init

# The station's records before the shared one, in its own SQLite file.
(cd "$work/station" && "${as[@]}" env -i HOME="$work/station" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
    "$work/bin/zentavo-batch" --devices 5 --start 500 --out earlier --quiet)
(cd "$work/station" && "${as[@]}" env -i HOME="$work/station" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
    "$work/bin/zentavo-batch" --devices 5 --start 600 --out earlier --quiet)
run_block 05 "$work/station" 1 "" | tee "$work/station.out"   # the station: settings, import, a batch, history
run_block 06 "$work/server" 0 "$work/sock"      # watching
run_block 07 "$work/server" 0 "$work/sock"      # backup and restore
run_block 08 "$work/server" 2 "$work/sock"      # the standby's role, on the primary
run_block 09 "$work/standby-home" 1 ""          # the standby's copy
start_server "$standby_data" "$port2" "$work/sock2"

fail() { echo "check-admin-guide: $*" >&2; exit 1; }
# What the steps made.
[ "$(sql labels "SELECT count(*) FROM batches")" = 3 ] || fail "the record should hold the 2 imported batches and Line A's"
[ "$(sql labels "SELECT count(*) FROM batches WHERE station = 'Line A' AND db_role = 'station_a'")" = 1 ] || fail "Line A's batch is not station_a's"
grep -q "2 batches read from .*: 2 entered" "$work/station.out" || fail "the import did not enter the station's 2 batches"
grep -q "Line A" "$work/station.out" || fail "history --station did not list Line A's batch"
[ "$(sql labels_restored "SELECT count(*) FROM batches")" = 3 ] || fail "the restored copy does not hold the 3 batches"
[ "$(sql labels "SELECT tableowner FROM pg_tables WHERE tablename = 'batches'")" = labels ] || fail "the tables are not the owner's"
# Without TLS, from the stations' network, nobody is let in.
if PGPASSWORD="$password" "$pgbin/psql" -X "host=127.0.0.1 port=$port dbname=labels user=station_a sslmode=disable" -c "SELECT 1" > "$work/plain.out" 2>&1; then
    fail "a connection without TLS was let in"
fi
grep -q "rejects connection" "$work/plain.out" || fail "the connection without TLS was refused for another reason: $(cat "$work/plain.out")"

# The standby takes over: a batch recorded on it once the primary stopped and it was promoted.
for _ in $(seq 1 120); do
    [ "$(sql labels "SELECT sync_state FROM pg_stat_replication")" = sync ] && break
    sleep 0.5
done
[ "$(sql labels "SELECT sync_state FROM pg_stat_replication")" = sync ] || fail "the standby does not stream in sync"
both="postgresql://station_a@localhost:$port,localhost:$port2/labels?sslmode=verify-full&target_session_attrs=read-write&connect_timeout=2"
pg pg_ctl -w -D "$primary_data" -m immediate stop >/dev/null
pg pg_ctl -w -D "$standby_data" promote >/dev/null
(cd "$work/station" && "${as[@]}" env -i HOME="$work/station" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
    "$work/bin/zentavo-batch" --registry "$both" --start next --devices 5 --out after --quiet)
after="$("${as[@]}" env -i PATH=/usr/bin:/bin "$pgbin/psql" -X -At -h "$work/sock2" -p "$port2" -d labels \
    -c "SELECT count(*) || ' ' || count(*) FILTER (WHERE outcome = 'done') FROM batches")"
[ "$after" = "4 4" ] || fail "the standby should hold 4 finished batches, not: $after"
echo "check-admin-guide: every block of the guide ran as written, and what it made checks out"
