#!/usr/bin/env bash
# Kills a process that keeps saving contracts with their repayments (each
# group in one transaction) at random moments, LD_CRASH_KILLS times (30 by
# default). After every kill the register must pass SQLite's integrity check
# and every group must be there entirely or not at all; the next writer then
# goes on in the same file.
#
# usage: bash test_crash_loop.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_crash_loop.sh BUILD_DIR}
. "$(dirname "$0")/lib.sh"
KILLS=${LD_CRASH_KILLS:-30}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
db="$WORK/register.db"
"$ADMIN" init --database "$db" >/dev/null || { echo "FAIL: init" >&2; exit 1; }

start=$(date +%s.%N)
log_left=0
for i in $(seq 1 "$KILLS"); do
  "$WRITER" "$db" 2>"$WORK/writer.err" &
  pid=$!
  pause_ms 30 300
  kill -9 "$pid" 2>/dev/null || fail "kill $i: the writer had already ended: $(cat "$WORK/writer.err")"
  wait "$pid" 2>/dev/null
  # A log left behind means the kill interrupted work the next open finishes.
  [ -s "$db-wal" ] && log_left=$((log_left + 1))
  "$ADMIN" check --database "$db" >"$WORK/check.out" 2>&1 || fail "kill $i: $(cat "$WORK/check.out")"
  broken=$(broken_groups "$db")
  [ "$broken" = 0 ] || fail "kill $i: $broken groups saved in part"
done
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
groups=$(scalar "$db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor WHERE Contract_id LIKE 'W%'")
[ "${groups:-0}" -gt 0 ] || fail "no group was ever saved"
printf 'crash loop: %d kills, %s contract groups saved, %d kills left a write-ahead log to recover, %d failures, %.1f s\n' \
  "$KILLS" "$groups" "$log_left" "$failures" "$elapsed"
exit $((failures > 0))
