#!/usr/bin/env bash
# Files that are no usable register: each is refused with a message that says
# what is wrong and names the file, and none is changed or replaced by a new
# register. A read-only register opens for reading and refuses writes clearly.
#
# usage: bash test_bad_files.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_bad_files.sh BUILD_DIR}
. "$(dirname "$0")/lib.sh"
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT

# expect NAME FILE CAUSE: a query on FILE fails, saying CAUSE and the path.
expect() {
  if echo "SELECT COUNT(*) AS n FROM TLDR_User" | "$ADMIN" query --database "$2" >"$WORK/out" 2>&1; then
    fail "$1: opened: $(cat "$WORK/out")"
  fi
  grep -qF "$3" "$WORK/out" || fail "$1: no cause '$3' in: $(cat "$WORK/out")"
  grep -qF "$2" "$WORK/out" || fail "$1: no path in: $(cat "$WORK/out")"
}

good="$WORK/good.db"
"$ADMIN" demo --database "$good" --contracts 300 >/dev/null || fail "demo"

cp "$good" "$WORK/truncated.db"
truncate -s $(($(stat -c %s "$good") / 2)) "$WORK/truncated.db"
expect "truncated" "$WORK/truncated.db" "ไฟล์ฐานข้อมูลเสียหายหรือมีข้อมูลไม่ครบ"

head -c 65536 /dev/urandom >"$WORK/random.db"
expect "random bytes" "$WORK/random.db" "ไฟล์นี้ไม่ใช่ฐานข้อมูลของโปรแกรม"

mkdir "$WORK/folder.db"
expect "directory" "$WORK/folder.db" "ชื่อที่ระบุเป็นโฟลเดอร์"

expect "missing folder" "$WORK/absent/register.db" "ไม่พบโฟลเดอร์ที่เก็บไฟล์ฐานข้อมูล"
[ ! -e "$WORK/absent" ] || fail "missing folder: a folder was made"
"$ADMIN" add-user --database "$WORK/absent/register.db" --name x --password y --section 1 >/dev/null 2>&1 \
  && fail "add-user made a register without init"
[ ! -e "$WORK/absent" ] || fail "add-user: a folder was made"

# The bad files are left exactly as they were.
[ "$(stat -c %s "$WORK/truncated.db")" = $(($(stat -c %s "$good") / 2)) ] || fail "the truncated file changed"
[ "$(stat -c %s "$WORK/random.db")" = 65536 ] || fail "the random file changed"
"$ADMIN" init --database "$WORK/random.db" >/dev/null 2>&1 && fail "init replaced a file that is no register"

# Read-only: reading works, a write says why it cannot be done.
cp "$good" "$WORK/readonly.db"
chmod a-w "$WORK/readonly.db"
n=$(scalar "$WORK/readonly.db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")
[ "$n" = 300 ] || fail "read-only: reading gave '$n'"
if echo "DELETE FROM TLD_Main_LoanDebtor" | "$ADMIN" query --database "$WORK/readonly.db" >"$WORK/out" 2>&1; then
  fail "read-only: a delete went through"
fi
grep -qF "อ่านอย่างเดียว" "$WORK/out" || fail "read-only: unclear refusal: $(cat "$WORK/out")"
[ "$(scalar "$WORK/readonly.db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor")" = 300 ] || fail "read-only: rows went"

[ "$failures" -eq 0 ] && echo "bad files: truncated, random bytes, directory, missing folder and read-only all told"
exit $((failures > 0))
