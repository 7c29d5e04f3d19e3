# Shared by the reliability scripts: the tools of a build and the checks that
# a register file is whole. Source it after setting BUILD_DIR.
ADMIN="$BUILD_DIR/bin/loandebtor-admin"
WRITER="$BUILD_DIR/tests/ld_crash_writer"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The first value of a one-column statement run through the admin tool.
scalar() { printf '%s\n' "$2" | "$ADMIN" query --database "$1" | sed -n 2p; }

# A random pause of MIN to MAX milliseconds.
pause_ms() {
  local ms=$(($1 + RANDOM % ($2 - $1 + 1)))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
}

# Contracts of the crash writer whose repayment rows or stored total disagree
# with the contract, plus repayment rows without their contract.
broken_groups() {
  local contracts repayments
  contracts=$(scalar "$1" "SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor l LEFT JOIN (SELECT Profit_code, Contract_id, COUNT(*) AS k, SUM(Amount_received) AS s FROM TLD_Received GROUP BY Profit_code, Contract_id) r ON r.Profit_code = l.Profit_code AND r.Contract_id = l.Contract_id WHERE l.Contract_id LIKE 'W%' AND (ISNULL(r.k, 0) <> l.order_no OR ISNULL(r.s, 0) <> l.song_chai_money)")
  repayments=$(scalar "$1" "SELECT COUNT(*) AS n FROM TLD_Received r LEFT JOIN TLD_Main_LoanDebtor l ON l.Profit_code = r.Profit_code AND l.Contract_id = r.Contract_id WHERE r.Contract_id LIKE 'W%' AND l.Contract_id IS NULL")
  echo $((${contracts:-999} + ${repayments:-999}))
}
