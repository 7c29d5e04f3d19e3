#!/usr/bin/env bash
# End to end through the real administrator tool: `init` makes a new database
# and refuses an existing file; `query` runs statements written in the
# server's dialect unchanged (a DECLARE/SET batch included) and prints a TSV
# header and rows; a refused statement exits 1 with the database's message on
# standard error; a typed text holding quotes, an SQL comment, Thai and a very
# long run of characters, quoted as the program quotes it, comes back byte for
# byte with the schema intact.
#
# usage: bash test_admin_query.sh BUILD_DIR
set -u

BUILD_DIR=${1:?usage: test_admin_query.sh BUILD_DIR}
ADMIN="$BUILD_DIR/bin/loandebtor-admin"
if [ ! -x "$ADMIN" ]; then
    echo "FAIL: $ADMIN is missing; build the loandebtor-admin target" >&2
    exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DB="$WORK/register.db"
NOW='2024-03-18 10:20:30'
# Failures are counted in a file, since checks also run inside pipelines.
: >"$WORK/failures"

fail() { echo "FAIL: $*" >&2; echo x >>"$WORK/failures"; }
pass() { echo "ok: $*"; }

# Runs the batch on standard input; output in $WORK/out, errors in $WORK/err,
# exit status in $rc.
run() {
    "$ADMIN" query --database "$DB" --now "$NOW" >"$WORK/out" 2>"$WORK/err"
    rc=$?
}

# Runs a batch that must succeed.
run_ok() {
    local name=$1
    run
    if [ "$rc" -ne 0 ]; then
        fail "$name: exit $rc: $(cat "$WORK/err")"
        return 1
    fi
    return 0
}

# The named columns of the TSV result, in that order, header line left out.
columns() {
    awk -F'\t' -v want="$*" '
        NR == 1 { n = split(want, w, " "); for (i = 1; i <= NF; i++) idx[$i] = i
                  for (j = 1; j <= n; j++) if (!(w[j] in idx)) { print "no column " w[j]; exit 2 }
                  next }
        { line = ""; for (j = 1; j <= n; j++) line = line (j > 1 ? "\t" : "") $(idx[w[j]]); print line }' "$WORK/out"
}

# Compares `columns ...` with the expected text on standard input.
expect_columns() {
    local name=$1
    shift
    if diff -u - <(columns "$@") >"$WORK/diff"; then
        pass "$name"
    else
        fail "$name"
        cat "$WORK/diff" >&2
    fi
}

# An INSERT/UPDATE that must change exactly one row.
change() {
    local name=$1
    run_ok "$name" || return
    grep -qx '1 row(s) affected' "$WORK/out" || fail "$name: $(cat "$WORK/out")"
}

# A typed text between quotes, its single quotes doubled.
quoted() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/''/g")"; }

# --- init ---------------------------------------------------------------------
if "$ADMIN" init --database "$DB" >"$WORK/out" 2>"$WORK/err" && [ -s "$DB" ]; then
    pass "init makes a new database"
else
    fail "init on a fresh file: $(cat "$WORK/err")"
    exit 1
fi
cp "$DB" "$WORK/before-second-init.db"
if "$ADMIN" init --database "$DB" >"$WORK/out" 2>"$WORK/err"; then
    fail "init accepted an existing file"
elif grep -q 'already exists' "$WORK/err" && cmp -s "$DB" "$WORK/before-second-init.db"; then
    pass "init refuses an existing file and leaves it alone"
else
    fail "init on an existing file: $(cat "$WORK/err")"
fi

# --- start-up statements ---------------------------------------------------------
run < <(printf '%s\n' 'Select Getdate() As C_Date')
if [ "$rc" -eq 0 ] && [ "$(head -1 "$WORK/out")" = "C_Date" ] && sed -n 2p "$WORK/out" | grep -q "^2024-03-18 10:20:30"; then
    pass "GETDATE reads the fixed clock"
else
    fail "GETDATE: exit $rc: $(cat "$WORK/out" "$WORK/err")"
fi

run < <(printf '%s\n' 'SELECT  *' 'FROM TLDR_Version')
if [ "$rc" -eq 0 ] && diff -u <(printf 'Version_NO\n13.0\n') "$WORK/out" >"$WORK/diff"; then
    pass "version row reads 13.0"
else
    fail "version: exit $rc: $(cat "$WORK/diff" "$WORK/err")"
fi

# Whether a batch returns rows is judged on its statement, not on words in
# comments or in quoted values before it.
run < <(printf '%s\n' '-- the version, before any UPDATE' 'DECLARE @w as VARCHAR(20)' "SET @w = 'DELETE me'" \
    'SELECT Version_NO, @w AS w FROM TLDR_Version')
if [ "$rc" -eq 0 ] && diff -u <(printf 'Version_NO\tw\n13.0\tDELETE me\n') "$WORK/out" >"$WORK/diff"; then
    pass "rows of a batch with a comment and a quoted keyword"
else
    fail "comment batch: exit $rc: $(cat "$WORK/diff" "$WORK/err")"
fi

# --- a small register -------------------------------------------------------------
for row in "'01', 'EN', 'วิศวกรรมศาสตร์'" "'01', 'MD', 'แพทยศาสตร์'"; do
    printf '%s\n' 'INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name)' "VALUES ($row)" | change "faculty $row"
done
for row in "'01', 'D01', 'EN', 'ภาควิชาไฟฟ้า', 'A', 'V001'" "'01', 'D03', 'MD', 'ภาควิชาศัลยศาสตร์', 'A', 'V003'"; do
    printf '%s\n' 'INSERT INTO TLDR_DeptCode (Profit_code, Dept_Code, Fact_code, Dept_Name, Dept_status, Vendor_ID)' \
        "VALUES ($row)" | change "department $row"
done
# Contract, entry date (BE text), department, faculty, loan date, due date,
# extended due date, loan, stored repaid total, voucher amount.
for row in \
    "'01/2567', '05/03/2567', 'D01', 'EN', '2024-03-01', '2024-03-15', '2024-02-29', 10000, 2500, 1000" \
    "'02/2567', '15/03/2567', 'D01', 'EN', '2024-03-05', '2024-03-02', '2024-03-20', 3000, 0, 0" \
    "'06/2567', '01/12/2566', 'D03', 'MD', '2023-12-01', '2024-01-01', NULL, 1000, 1200, 0" \
    "'07/2567', '01/03/2567', 'NODEPT', '', '2024-03-01', '2024-03-05', '2024-03-05', 500, 0.3, 0"; do
    printf '%s\n' 'INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, date_entry, Dept_Code, Fact_code, loan_date,' \
        ' loan_due_date, loan_due_Extend_date, loan_money, song_chai_money, loan_deega_money, loan_deega_date, loan_object)' \
        "VALUES ('01', $row, '', 'ไปราชการ')" | change "contract $row"
done
# Repayments: one of 01/2567 dated after 05/03/2567; 06/2567 repaid in the
# previous BE year; 07/2567 repaid 0.1 + 0.2.
for row in \
    "'01/2567', 1, '05/03/2567', 'D', 2000" "'01/2567', 2, '01/03/2567', 'I', 500" "'01/2567', 3, '06/03/2567', 'P', 700" \
    "'06/2567', 1, '20/12/2566', 'D', 1200" "'07/2567', 1, '01/03/2567', 'D', 0.1" "'07/2567', 2, '02/03/2567', 'D', 0.2"; do
    printf '%s\n' 'INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, Amount_received, Doc_type)' \
        "VALUES ('01', $row, '')" | change "repayment $row"
done
# Order number, amount, last status, inspection status, job code of the creator.
for row in "1, 400, 'รอตรวจสอบ', 'A', 'A'" "2, 250, 'ส่งคืนแก้ไข', 'A', 'P'"; do
    printf '%s\n' 'INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Berg_Money, Last_Status, Inspection_status, Job_Code_Entnry)' \
        "VALUES ('01', '01/2567', $row)" | change "inspection $row"
done

# --- loan contract register: search by entry month 03/2567 ------------------------
printf '%s\n' \
    'SELECT *' \
    ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2" \
    ",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2" \
    ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2" \
    'FROM TLD_Main_LoanDebtor' \
    'WHERE Contract_id  is not null' \
    "And SUBSTRING(date_entry,4,7) = '03/2567'" \
    'ORDER BY Contract_id DESC' | run_ok "contract search" &&
    expect_columns "contract search: month 03/2567, descending, dates without leading zeros" \
        Contract_id loan_date2 success_date2 loan_money song_chai_money loan_deega_money <<'EOF'
07/2567	1/3/2567	//	500	0.3	0
02/2567	5/3/2567	//	3000	0	0
01/2567	1/3/2567	//	10000	2500	1000
EOF

# --- report 1.1-2, tab QV: a DECLARE/SET batch --------------------------------------
repayment_join() { # column, document type, alias
    printf '%s\n' \
        "LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS $1 FROM TLD_Received" \
        'WHERE (SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text)' \
        "AND (Received_Doc_Type='$2')" \
        'GROUP BY Contract_id)' \
        "$3 ON TLD_Main_LoanDebtor.Contract_id= $3.Contract_id"
}
inspection_join() { # column, job code, alias, condition on the last status
    printf '%s\n' \
        "LEFT JOIN (SELECT Contract_id,sum(Berg_Money) as $1" \
        'FROM TLD_MainInspction' \
        "WHERE TLD_MainInspction.Inspection_status<>'C'" \
        "AND TLD_MainInspction.Job_Code_Entnry='$2'" \
        "$4" \
        'Group BY Contract_id)' \
        "$3 on TLD_Main_LoanDebtor.Contract_id=$3.Contract_id"
}
IN_STATUS='AND (TLD_MainInspction.Last_Status<>@SQ_Last_Status OR TLD_MainInspction.Last_Status IS NULL )'
OUT_STATUS='AND TLD_MainInspction.Last_Status=@SQ_Last_Status'
{
    printf '%s\n' \
        'DECLARE @Process_Date_Text as VARCHAR(10)' \
        'DECLARE @SQ_Last_Status as VARCHAR(20)' \
        "SET @Process_Date_Text = '25670305'" \
        "SET @SQ_Last_Status = 'ส่งคืนแก้ไข'" \
        'select TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name,sum(TLD_Main_LoanDebtor.loan_money) as Sumloan' \
        ',isnull(sum(TLD_Received.Receiived_Money),0) as Kovrel_money' \
        ',ISNULL(sum(TLD_Received2.Receiived_Money_Dep),0) as Receiived_Money_Dep' \
        ',ISNULL(sum(TLD_Received3.Receiived_Money_Imp),0) as Receiived_Money_Imp' \
        ',ISNULL(sum(TLD_Received4.Receiived_Money_Pro),0) as Receiived_Money_Proc' \
        ',sum(TLD_Main_LoanDebtor.loan_deega_money) as DeegaMoney' \
        ',sum(TLD_Main_LoanDebtor.loan_money)-isnull(sum(TLD_Received.Receiived_Money),0) -sum(TLD_Main_LoanDebtor.loan_deega_money)  as Amount_Money' \
        ',sum(TLD_MainInspction.Berg_Money) as Berg_Money' \
        ',sum(TLD_MainInspction2.Berg_Money_IN_FA) as Berg_Money_IN_FA' \
        ',ISNULL(sum(TLD_MainInspction5.Berg_Money_Inspec_IN_Acc),0) as Berg_Money_Inspec_IN_Acc' \
        ',ISNULL(sum(TLD_MainInspction6.Berg_Money_Inspec_IN_Proc),0) as Berg_Money_Inspec_IN_Proc' \
        ',sum(TLD_MainInspction3.Berg_Money_Out_FA) as Berg_Money_Out_FA' \
        ',ISNULL(sum(TLD_MainInspction7.Berg_Money_Inspec_OUT_Acc),0) as Berg_Money_Inspec_OUT_Acc' \
        ',ISNULL(sum(TLD_MainInspction8.Berg_Money_Inspec_OUT_Proc),0) as Berg_Money_Inspec_OUT_Proc' \
        'From TLD_Main_LoanDebtor' \
        'LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money FROM TLD_Received' \
        'WHERE SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text' \
        'GROUP BY Contract_id )' \
        'TLD_Received ON TLD_Main_LoanDebtor.Contract_id= TLD_Received.Contract_id'
    repayment_join Receiived_Money_Dep D TLD_Received2
    repayment_join Receiived_Money_Imp I TLD_Received3
    repayment_join Receiived_Money_Pro P TLD_Received4
    printf '%s\n' \
        'LEFT JOIN TLDR_DeptCode  ON TLD_Main_LoanDebtor.Dept_Code = TLDR_DeptCode.Dept_Code' \
        'LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code' \
        'LEFT JOIN (SELECT [Contract_id],ISNULL(sum([Berg_Money]),0) as Berg_Money' \
        '  FROM TLD_MainInspction' \
        "  WHERE TLD_MainInspction.Inspection_status<>'C'" \
        '  Group BY Contract_id)' \
        'TLD_MainInspction on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id' \
        'LEFT JOIN  (SELECT Contract_id,sum(Berg_Money) as Berg_Money_IN_FA' \
        'FROM TLD_MainInspction' \
        "WHERE TLD_MainInspction.Inspection_status<>'C'" \
        'AND (TLD_MainInspction.Last_Status<> @SQ_Last_Status OR TLD_MainInspction.Last_Status IS NULL )' \
        'Group BY Contract_id)' \
        'TLD_MainInspction2 on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction2.Contract_id'
    inspection_join Berg_Money_Inspec_IN_Acc A TLD_MainInspction5 "$IN_STATUS"
    inspection_join Berg_Money_Inspec_IN_Proc P TLD_MainInspction6 "$IN_STATUS"
    printf '%s\n' \
        'LEFT JOIN  (' \
        'SELECT Contract_id,sum(Berg_Money) as Berg_Money_Out_FA' \
        'FROM TLD_MainInspction' \
        "WHERE TLD_MainInspction.Inspection_status<>'C'" \
        'AND TLD_MainInspction.Last_Status= @SQ_Last_Status' \
        'Group BY Contract_id)' \
        'TLD_MainInspction3 on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction3.Contract_id'
    inspection_join Berg_Money_Inspec_OUT_Acc A TLD_MainInspction7 "$OUT_STATUS"
    inspection_join Berg_Money_Inspec_OUT_Proc P TLD_MainInspction8 "$OUT_STATUS"
    printf '%s\n' \
        'Where TLD_Main_LoanDebtor.loan_money <> isnull(TLD_Received.Receiived_Money,0)' \
        "AND TLD_Main_LoanDebtor.loan_date <= '2024-03-05'" \
        'Group by TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name' \
        'Order by TLDR_Factcode.Fact_name DESC'
} >"$WORK/qv.sql"
# The repayment of 06/03/2567 does not count; 20/12/2566 does; 0.1 + 0.2
# leaves exactly 499.7; Thai order puts แพทย (under พ) before the unnamed group.
run_ok "report 1.1-2 QV" <"$WORK/qv.sql" &&
    expect_columns "report 1.1-2 QV at 05/03/2567" \
        Fact_name Sumloan Kovrel_money Receiived_Money_Proc Amount_Money Berg_Money Berg_Money_Inspec_OUT_Proc <<'EOF'
วิศวกรรมศาสตร์	13000	2500	0	9500	650	250
แพทยศาสตร์	1000	1200	0	-200		0
	500	0.3	0	499.7		0
EOF

# --- report 1.8: overdue at 05/03/2567 on the stored repaid totals -----------------
printf '%s\n' \
    'Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc' \
    ',TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date' \
    ',TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money' \
    ',TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3' \
    ',TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name' \
    ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2" \
    ",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2" \
    ",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2" \
    ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2" \
    ", DATEDIFF(DAY,'2024-03-05', TLD_Main_LoanDebtor.loan_due_date)  as num_loandate " \
    ',sum(TLD_MainInspction.Berg_Money) as Berg_Money' \
    'From TLD_Main_LoanDebtor LEFT join TLDR_DeptCode' \
    'On TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code' \
    'LEFT JOIN (SELECT Contract_id,sum(Berg_Money) as Berg_Money' \
    'FROM TLD_MainInspction' \
    "WHERE TLD_MainInspction.Inspection_status<>'C'" \
    'Group BY Contract_id)' \
    'TLD_MainInspction on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id' \
    'Where TLD_Main_LoanDebtor.loan_money <> TLD_Main_LoanDebtor.song_chai_money ' \
    "And ((DATEDIFF(DAY,'2024-03-05', TLD_Main_LoanDebtor.loan_due_date) ) <0)" \
    'GROUP BY TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc' \
    ',TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date' \
    ',TLD_Main_LoanDebtor.loan_due_Extend_date' \
    ',TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money' \
    ',TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3' \
    ',TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name' \
    'Order by TLD_Main_LoanDebtor.Dept_Code,TLD_Main_LoanDebtor.Contract_id' | run_ok "report 1.8" &&
    expect_columns "report 1.8 overdue at 05/03/2567 (stored totals)" \
        Contract_id Dept_Name num_loandate loan_due_date2 loan_money song_chai_money <<'EOF'
02/2567	ภาควิชาไฟฟ้า	-3	2/3/2567	3000	0
06/2567	ภาควิชาศัลยศาสตร์	-64	1/1/2567	1000	1200
EOF

# --- report 1.10 at 15/03/2567 ------------------------------------------------------
printf '%s\n' \
    'DECLARE @Process_Date_Text as VARCHAR(8)' \
    'DECLARE @Process_Date_Date as VARCHAR(10)' \
    "Set @Process_Date_Text ='25670315'" \
    "SET @Process_Date_Date = '2024-03-15'" \
    'Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc' \
    ',TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date' \
    ',TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money' \
    ',TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name' \
    ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2" \
    ",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2" \
    ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2" \
    ',iif(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,@Process_Date_Date) <0,0,DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,  @Process_Date_Date) )  as num_loandate ' \
    ',isnull(TLD_Received.Receiived_Money,0) as Kovrel_money' \
    'From TLD_Main_LoanDebtor' \
    'LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money FROM TLD_Received' \
    'GROUP BY Contract_id )' \
    'TLD_Received ON TLD_Main_LoanDebtor.Contract_id= TLD_Received.Contract_id' \
    'LEFT JOIN TLDR_DeptCode  ON TLD_Main_LoanDebtor.Dept_Code = TLDR_DeptCode.Dept_Code' \
    'LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code' \
    'Where TLD_Main_LoanDebtor.Contract_id is not null' \
    "AND TLD_Main_LoanDebtor.Contract_id Like '%/%'" \
    'Order by TLD_Main_LoanDebtor.Contract_id' | run_ok "report 1.10" &&
    expect_columns "report 1.10 at 15/03/2567: days past the extended due date, never negative" \
        Contract_id num_loandate loan_due_Extend_date2 Kovrel_money song_chai_money <<'EOF'
01/2567	15	29/2/2567	3200	2500
02/2567	0	20/3/2567	0	0
06/2567		//	1200	1200
07/2567	10	5/3/2567	0.3	0.3
EOF

# --- report 3: stored totals against repayment rows --------------------------------
printf '%s\n' \
    'SELECT TLD_Main_LoanDebtor.Contract_id' \
    ', Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date' \
    ', loan_emp_name, loan_money, song_chai_money' \
    ',sum(TLD_Received.received_Transation) as received_Transation' \
    'FROM TLD_Main_LoanDebtor' \
    'LEFT JOIN (Select Contract_id, ISNULL(Sum(Amount_received),0) as received_Transation' \
    'FROM TLD_Received' \
    'GROUP BY Contract_id)' \
    'TLD_Received ON TLD_Main_LoanDebtor.Contract_id=TLD_Received.Contract_id' \
    'WHERE song_chai_money<>received_Transation' \
    'GROUP BY TLD_Main_LoanDebtor.Contract_id,Dept_Code' \
    ', Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date' \
    ', loan_emp_name, loan_money, song_chai_money' | run_ok "report 3" &&
    expect_columns "report 3: only 01/2567 differs (0.1 + 0.2 equals the stored 0.3)" \
        Contract_id Dept_Code song_chai_money received_Transation <<'EOF'
01/2567	D01	2500	3200
EOF

# --- refused statements -----------------------------------------------------------
run < <(printf '%s\n' 'SELEC * FROM TLD_Main_LoanDebtor')
if [ "$rc" -eq 1 ] && [ -s "$WORK/err" ] && [ ! -s "$WORK/out" ]; then
    pass "a malformed statement exits 1 with the error on stderr ($(head -c 80 "$WORK/err"))"
else
    fail "malformed statement: exit $rc, stdout '$(cat "$WORK/out")', stderr '$(cat "$WORK/err")'"
fi
run < <(printf '%s\n' 'SELECT * FROM TLD_No_Such_Table')
if [ "$rc" -eq 1 ] && grep -qi 'TLD_No_Such_Table' "$WORK/err"; then
    pass "an unknown table exits 1 naming the table"
else
    fail "unknown table: exit $rc, stderr '$(cat "$WORK/err")'"
fi
run < <(printf '%s\n' "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date) VALUES ('01', '98/2567', '2024-02-30')")
if [ "$rc" -eq 1 ] && grep -q 'Conversion failed' "$WORK/err"; then
    pass "an impossible date is refused as a conversion failure"
else
    fail "impossible date: exit $rc, stderr '$(cat "$WORK/err")'"
fi

# --- a hostile, Thai and very long typed text round-trips -------------------------
# loan_object is an nvarchar(200): the text fills it to the last character.
LONG=$(printf 'ก%.0s' $(seq 1 60))$(printf 'x%.0s' $(seq 1 55))
TYPED="'; DROP TABLE TLD_Main_LoanDebtor; -- it's \"quoted\" \\back\\slash ผู้ยืม 'ทดสอบ' ${LONG} end''"
printf '%s\n' 'INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date, loan_money, loan_object, remark2)' \
    "VALUES ('01', '99/2567', '2024-03-01', 1, $(quoted "$TYPED"), $(quoted "ข้อความ'ไทย"))" | change "insert of a hostile text"
printf '%s\n' 'SELECT loan_object, remark2 FROM TLD_Main_LoanDebtor' "WHERE Contract_id = '99/2567'" | run_ok "read back" && {
    columns loan_object >"$WORK/got"
    printf '%s\n' "$TYPED" >"$WORK/want"
    if cmp -s "$WORK/want" "$WORK/got"; then
        pass "the hostile text ($(wc -c <"$WORK/want") bytes) comes back byte for byte"
    else
        fail "the hostile text changed: $(cmp "$WORK/want" "$WORK/got" 2>&1)"
    fi
    [ "$(columns remark2)" = "ข้อความ'ไทย" ] && pass "a Thai text with a quote comes back" ||
        fail "Thai text with a quote: '$(columns remark2)'"
}
printf '%s\n' 'SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor' | run_ok "schema after the insert" &&
    expect_columns "the contract table is intact and holds five contracts" n <<'EOF'
5
EOF
printf '%s\n' "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name" | run_ok "table list" &&
    expect_columns "all eleven tables remain" name <<'EOF'
TLDR_Delete_MainLoan_log
TLDR_DeptCode
TLDR_Factcode
TLDR_User
TLDR_Version
TLDR_inspec_status
TLD_Deega
TLD_Inspction_Detail
TLD_MainInspction
TLD_Main_LoanDebtor
TLD_Received
EOF

failures=$(wc -l <"$WORK/failures")
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
