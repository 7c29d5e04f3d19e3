#!/usr/bin/env bash
# The demonstration data set of the administrator tool: the same seed gives
# the same register, another seed another one; the register hangs together
# (every contract has its department and faculty, repayments and inspection
# rows belong to contracts, stored repaid totals match their repayment rows
# but for the few deliberate mismatches); and it refuses a register that
# already holds contracts.
#
# usage: bash test_admin_demo.sh BUILD_DIR
set -u
BUILD_DIR=${1:?usage: test_admin_demo.sh BUILD_DIR}
ADMIN="$BUILD_DIR/bin/loandebtor-admin"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

q() { "$ADMIN" query --database "$1"; }
dump() {
  printf 'SELECT * FROM TLD_Main_LoanDebtor ORDER BY Profit_code, Contract_id\n' | q "$1"
  printf 'SELECT * FROM TLD_Received ORDER BY Profit_code, Contract_id, Order_no\n' | q "$1"
  printf 'SELECT * FROM TLD_Inspction_Detail ORDER BY Profit_code, Contract_id, Inspecttion_Order_no, Inspecttion_detail_no\n' | q "$1"
}

"$ADMIN" demo --database "$WORK/a.db" --contracts 300 --seed 3 >/dev/null || fail "demo a"
"$ADMIN" demo --database "$WORK/b.db" --contracts 300 --seed 3 >/dev/null || fail "demo b"
"$ADMIN" demo --database "$WORK/c.db" --contracts 300 --seed 4 >/dev/null || fail "demo c"
dump "$WORK/a.db" >"$WORK/a.txt"
dump "$WORK/b.db" >"$WORK/b.txt"
dump "$WORK/c.db" >"$WORK/c.txt"
cmp -s "$WORK/a.txt" "$WORK/b.txt" || fail "the same seed gave different data"
cmp -s "$WORK/a.txt" "$WORK/c.txt" && fail "another seed gave the same data"

count() { printf '%s\n' "$2" | q "$1" | sed -n 2p; }
[ "$(count "$WORK/a.db" 'SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor')" = 300 ] || fail "contract count"
[ "$(count "$WORK/a.db" 'SELECT COUNT(DISTINCT Profit_code) AS n FROM TLD_Main_LoanDebtor')" = 3 ] || fail "three profit centres"
[ "$(count "$WORK/a.db" 'SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor l LEFT JOIN TLDR_DeptCode d ON d.Profit_code = l.Profit_code AND d.Dept_Code = l.Dept_Code LEFT JOIN TLDR_Factcode f ON f.Profit_code = l.Profit_code AND f.Fact_code = l.Fact_code WHERE d.Dept_Code IS NULL OR f.Fact_code IS NULL')" = 0 ] \
  || fail "contracts without department or faculty"
[ "$(count "$WORK/a.db" 'SELECT COUNT(*) AS n FROM TLD_Received r LEFT JOIN TLD_Main_LoanDebtor l ON l.Profit_code = r.Profit_code AND l.Contract_id = r.Contract_id WHERE l.Contract_id IS NULL')" = 0 ] \
  || fail "repayments without contract"
[ "$(count "$WORK/a.db" 'SELECT COUNT(*) AS n FROM TLD_Inspction_Detail d LEFT JOIN TLD_MainInspction m ON m.Profit_code = d.Profit_code AND m.Contract_id = d.Contract_id AND m.Inspecttion_Order_no = d.Inspecttion_Order_no WHERE m.Contract_id IS NULL')" = 0 ] \
  || fail "status rows without inspection record"
# Stored repaid totals agree with the repayment rows, but for a handful.
mismatched=$(count "$WORK/a.db" 'SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor l LEFT JOIN (SELECT Profit_code, Contract_id, SUM(Amount_received) AS s FROM TLD_Received GROUP BY Profit_code, Contract_id) r ON r.Profit_code = l.Profit_code AND r.Contract_id = l.Contract_id WHERE l.song_chai_money <> ISNULL(r.s, 0)')
[ "$mismatched" -le 6 ] || fail "too many stored totals disagree: $mismatched"
[ "$(count "$WORK/a.db" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor WHERE song_chai_money + loan_deega_money > loan_money + 500")" = 0 ] \
  || fail "contracts repaid far beyond the amount lent"

"$ADMIN" demo --database "$WORK/a.db" --contracts 10 >/dev/null 2>"$WORK/err" && fail "loaded into a register that holds contracts"
grep -q "already holds contracts" "$WORK/err" || fail "no clear refusal: $(cat "$WORK/err")"

[ "$failures" -eq 0 ] && echo "all demo checks passed"
exit $((failures > 0))
