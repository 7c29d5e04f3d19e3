#!/usr/bin/env bash
# End to end through the real administrator tool: after the integrity and
# version checks, `check` lists the
# repayment, voucher and inspection rows whose profit centre and contract
# number name no contract (exit 1), each with the profit centres that do hold
# a contract of that number, and says so when there are none (exit 0).
#
# usage: bash test_admin_check.sh BUILD_DIR
set -u

BUILD_DIR=${1:?usage: test_admin_check.sh BUILD_DIR}
ADMIN="$BUILD_DIR/bin/loandebtor-admin"
[ -x "$ADMIN" ] || { echo "FAIL: $ADMIN is missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DB="$WORK/register.db"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

sql() { "$ADMIN" query --database "$DB" >/dev/null 2>"$WORK/err" || fail "statement refused: $(cat "$WORK/err")"; }

"$ADMIN" init --database "$DB" >/dev/null || { echo "FAIL: init" >&2; exit 1; }
sql <<'SQL'
INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_money, song_chai_money, loan_deega_money) VALUES ('01', '01/2567', 1000, 0, 0)
SQL
sql <<'SQL'
INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_money, song_chai_money, loan_deega_money) VALUES ('02', '02/2567', 500, 0, 0)
SQL
sql <<'SQL'
INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, Amount_received) VALUES ('01', '01/2567', 1, '01/03/2567', 'D', 100)
SQL

"$ADMIN" check --database "$DB" >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" -eq 0 ] || fail "clean database: exit $rc: $(cat "$WORK/out" "$WORK/err")"
grep -q "every repayment, voucher and inspection row belongs" "$WORK/out" || fail "clean database: $(cat "$WORK/out")"

# A repayment entered under profit centre 01 for the contract of 02, a
# voucher row of a contract that does not exist, an inspection record of
# profit centre 02 for the contract of 01.
sql <<'SQL'
INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, Amount_received) VALUES ('01', '02/2567', 1, '01/03/2567', 'D', 250.50)
SQL
sql <<'SQL'
INSERT INTO TLD_Deega (Profit_code, Contract_id, DeegaOrder_no, Deega_Money) VALUES ('01', '09/2567', 1, 75)
SQL
sql <<'SQL'
INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Berg_Money, Inspection_status) VALUES ('02', '01/2567', 3, 400, 'A')
SQL

"$ADMIN" check --database "$DB" >"$WORK/out" 2>"$WORK/err"
rc=$?
[ "$rc" -eq 1 ] || fail "unmatched rows: exit $rc"
expected=$(printf 'integrity ok\nversion 13.0\ntable\tProfit_code\tContract_id\tnumber\tamount\tcontract held by\nTLD_Received\t01\t02/2567\t1\t250.50\t02\nTLD_Deega\t01\t09/2567\t1\t75.00\t-\nTLD_MainInspction\t02\t01/2567\t3\t400.00\t01\n3 row(s) belong to no contract of their profit centre and count in no report')
[ "$(cat "$WORK/out")" = "$expected" ] || fail "unmatched rows listed as:
$(cat "$WORK/out")"

"$ADMIN" check --database "$WORK/missing.db" >/dev/null 2>&1 && fail "a missing database is not refused"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "ok: loandebtor-admin check"
