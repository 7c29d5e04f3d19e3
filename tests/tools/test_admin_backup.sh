#!/usr/bin/env bash
# loandebtor-admin backup and restore: a backup taken while another process
# keeps writing is a whole, checked register; restore refuses what is not a
# register of this version and a register in use, leaves the database as it
# was when it refuses, and otherwise puts the copy in place.
#
# usage: bash test_admin_backup.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_admin_backup.sh BUILD_DIR}
. "$(dirname "$0")/../reliability/lib.sh"
WORK=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill -9 $writer 2>/dev/null; rm -rf "$WORK"' EXIT

db="$WORK/register.db"
"$ADMIN" demo --database "$db" --contracts 50 >/dev/null || fail "demo"

# Backups while a writer saves contract groups.
"$WRITER" "$db" 2>"$WORK/writer.err" &
writer=$!
sleep 0.3
for i in 1 2 3; do
  "$ADMIN" backup --database "$db" --to "$WORK/copies/copy$i.db" >"$WORK/out" 2>&1 || fail "backup $i: $(cat "$WORK/out")"
  "$ADMIN" check --database "$WORK/copies/copy$i.db" >"$WORK/out" 2>&1 || fail "copy $i: $(cat "$WORK/out")"
  [ "$(broken_groups "$WORK/copies/copy$i.db")" = 0 ] || fail "copy $i holds a group in part"
done
kill -0 "$writer" 2>/dev/null || fail "the writer stopped during the backups: $(cat "$WORK/writer.err")"
in_copy=$(scalar "$WORK/copies/copy1.db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")
[ "${in_copy:-0}" -gt 50 ] || fail "the first copy holds $in_copy contracts"
ls "$WORK/copies" | grep -q '\.new-' && fail "temporary files stayed: $(ls "$WORK/copies")"

# The register is in use: restore refuses and changes nothing.
"$ADMIN" restore --from "$WORK/copies/copy1.db" --database "$db" >"$WORK/out" 2>&1 && fail "restored under a running writer"
grep -qF "กำลังถูกใช้งานอยู่" "$WORK/out" || fail "no clear refusal: $(cat "$WORK/out")"
kill -9 "$writer"; wait "$writer" 2>/dev/null; writer=
before=$(scalar "$db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")

# Not a register of this version: refused, database untouched.
head -c 16384 /dev/urandom >"$WORK/random.db"
cp "$WORK/copies/copy1.db" "$WORK/old-version.db"
echo "UPDATE TLDR_Version SET Version_NO = '12.0'" | "$ADMIN" query --database "$WORK/old-version.db" >/dev/null
"$ADMIN" init --database "$WORK/other.db" >/dev/null
echo "DROP TABLE TLDR_Version" | "$ADMIN" query --database "$WORK/other.db" >/dev/null
for bad in random old-version other; do
  "$ADMIN" restore --from "$WORK/$bad.db" --database "$db" >"$WORK/out" 2>&1 && fail "restored from $bad"
  [ -s "$WORK/out" ] || fail "$bad: no message"
  [ "$(scalar "$db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")" = "$before" ] || fail "$bad: the database changed"
done
grep -qF '"12.0"' <("$ADMIN" restore --from "$WORK/old-version.db" --database "$db" 2>&1) || fail "the version is not named"

# A good copy takes the database's place.
"$ADMIN" restore --from "$WORK/copies/copy1.db" --database "$db" >"$WORK/out" 2>&1 || fail "restore: $(cat "$WORK/out")"
[ "$(scalar "$db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")" = "$in_copy" ] || fail "restore did not bring back the copy"
"$ADMIN" check --database "$db" >/dev/null 2>&1 || fail "the restored register fails its check"
ls "$WORK" | grep -q '\.new-' && fail "temporary files stayed: $(ls "$WORK")"

[ "$failures" -eq 0 ] && echo "backup and restore checks passed"
exit $((failures > 0))
