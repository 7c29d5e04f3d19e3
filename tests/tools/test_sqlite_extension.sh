#!/usr/bin/env bash
# A standard SQLite tool cannot compare the text columns of a register without
# the program's collation; with the loadable extension it can, in the
# program's order (Thai dictionary order, letter case ignored).
#
# usage: bash test_sqlite_extension.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_sqlite_extension.sh BUILD_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DB="$WORK/r.db"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$BUILD_DIR/bin/loandebtor-admin" init --database "$DB" >/dev/null || fail "init"
printf "INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01','01','ขา'),('01','02','เก'),('01','03','กา'),('01','04','Zoo')\n" \
  | "$BUILD_DIR/bin/loandebtor-admin" query --database "$DB" >/dev/null || fail "insert"

sqlite3 "$DB" "SELECT Fact_name FROM TLDR_Factcode ORDER BY Fact_name" >"$WORK/out" 2>&1 \
  && fail "the tool sorted without the collation"
grep -q "no such collation sequence: THAI_CI" "$WORK/out" || fail "unexpected: $(cat "$WORK/out")"

got=$(sqlite3 -cmd ".load $BUILD_DIR/lib/loandebtor_sqlite" "$DB" \
  "SELECT group_concat(Fact_name, ',') FROM (SELECT Fact_name FROM TLDR_Factcode ORDER BY Fact_name); SELECT COUNT(*) FROM TLDR_User WHERE UserName = 'ADMIN  ';" 2>&1)
[ "$got" = "$(printf 'Zoo,กา,เก,ขา\n1')" ] || fail "with the extension: $got"

[ "$failures" -eq 0 ] && echo "extension checks passed"
exit $((failures > 0))
