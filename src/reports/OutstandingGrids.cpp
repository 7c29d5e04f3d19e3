/*
 * Fills three outstanding-loan grids from an open query: contracts grouped by department with
 * subtotals, a flat contract list, and a summary by unit. Each fill first shapes the grid from
 * GridTitles with prepare, which leaves one empty row. A RowWriter writes the first result row
 * into that row and appends the rest, and the totals follow a blank separator. The contract fills
 * resolve their columns by name once through Column and throw db::DbError if one is missing. Money
 * is summed per amount column and formatted only when written.
 */
#include "OutstandingGrids.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Money.h"
#include "platform/ui/StringGrid.h"

#include <array>

namespace ld::reports {

namespace {

// Looks the field up by name on every call; fillUnitReport reads this way, while Column is the
// once-per-fill alternative.
Money amount(const db::Query& q, const QString& field) { return q.fieldByName(field).asMoney(); }
QString text(const db::Query& q, const QString& field) { return q.fieldByName(field).asString(); }

// A column of the result looked up by name once for a whole fill: the
// contract grids read some twenty of them on each of thousands of rows.
class Column {
public:
    // The index is resolved here, so a statement lacking a column fails, naming the field, before
    // any row is read. Only the query's address is kept, so a Column must not outlive its query.
    Column(const db::Query& q, const QString& name) : q_(&q), index_(q.result().columnIndex(name))
    {
        if (index_ < 0)
            throw db::DbError(QStringLiteral("Query: Field '%1' not found").arg(name));
    }
    Money money() const { return q_->field(index_).asMoney(); }
    QString text() const { return q_->field(index_).asString(); }

private:
    const db::Query* q_;
    int index_;
};

// Shapes the grid: columns, widths, the title rows and one empty row.
void prepare(ui::StringGrid* grid, const GridTitles& titles)
{
    // The first title row fixes the column count, so titles need at least one row; shorter rows
    // leave their extra cells empty through value().
    const int cols = int(titles.rows.front().size());
    const int titleRows = int(titles.rows.size());
    grid->setRowCount(0);
    grid->setColCount(cols);
    // One row beyond the titles: RowWriter writes the first result row into it, and when the
    // result is empty it stays as the blank line before the totals.
    grid->setRowCount(titleRows + 1);
    for (int c = 0; c < cols; ++c)
        grid->setColWidth(c, c < int(titles.widths.size()) ? titles.widths[size_t(c)] : ui::StringGrid::DefaultColWidth);
    for (int r = 0; r < titleRows; ++r)
        for (int c = 0; c < cols; ++c)
            grid->setCell(c, r, titles.rows[size_t(r)].value(c));
}

// Appends a row (cells beyond the list stay empty).
void append(ui::StringGrid* grid, const QStringList& cells)
{
    const int r = grid->rowCount();
    grid->setRowCount(r + 1);
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty())
            grid->setCell(c, r, cells[c]);
}

// The first row of the result is written over the empty row the grid was
// prepared with; every later row is appended.
struct RowWriter {
    ui::StringGrid* grid;
    bool firstPending = true;
    void operator()(const QStringList& cells)
    {
        if (firstPending) {
            firstPending = false;
            // rowCount() - 1 is the empty row that prepare added at index titleRows: row 3 for the
            // three-row titles.
            const int r = grid->rowCount() - 1;
            for (int c = 0; c < cells.size(); ++c)
                grid->setCell(c, r, cells[c]);
        } else {
            append(grid, cells);
        }
    }
};

// ---------------------------------------------------------------- by contract

// Columns 7 to 16 of the report by department: loan, three repayment kinds,
// four inspection splits, awaiting repayment, remainder.
constexpr int kFirstAmount = 7;
// Ten amounts after the seven leading cells: a contract row is 7 + 10 + object + remark = 19
// cells, the width of departmentReportTitles.
constexpr int kAmounts = 10;
using ContractAmounts = std::array<Money, kAmounts>;

// The amount columns of a contract row, in the order of the grid.
struct AmountColumns {
    explicit AmountColumns(const db::Query& q)
        : loan(q, QStringLiteral("loan_money")), deposit(q, QStringLiteral("Receiived_Money_Dep")),
          voucher(q, QStringLiteral("Receiived_Money_Imp")), supplies(q, QStringLiteral("Receiived_Money_Proc")),
          inAccounting(q, QStringLiteral("Berg_Money_Inspec_IN_Acc")),
          inSupplies(q, QStringLiteral("Berg_Money_Inspec_IN_Proc")),
          outAccounting(q, QStringLiteral("Berg_Money_Inspec_OUT_Acc")),
          outSupplies(q, QStringLiteral("Berg_Money_Inspec_OUT_Proc")), out(q, QStringLiteral("Berg_Money_Inspec_OUT")),
          in(q, QStringLiteral("Berg_Money_Inspec_IN")), remainder(q, QStringLiteral("Amount_Money"))
    {
    }
    Column loan, deposit, voucher, supplies, inAccounting, inSupplies, outAccounting, outSupplies, out, in, remainder;
};

ContractAmounts contractAmounts(const AmountColumns& c)
{
    // Awaiting repayment is the remainder less both inspection amounts: remainder 1,000, out 200
    // and in 300 give 500, in column 15.
    const Money remainder = c.remainder.money();
    return {c.loan.money(),         c.deposit.money(),     c.voucher.money(),
            c.supplies.money(),     c.inAccounting.money(), c.inSupplies.money(),
            c.outAccounting.money(), c.outSupplies.money(), remainder - c.out.money() - c.in.money(),
            remainder};
}

// The text columns of a contract row that both contract grids show.
struct ContractColumns {
    explicit ContractColumns(const db::Query& q)
        : loanDate(q, QStringLiteral("loan_date2")), successDate(q, QStringLiteral("success_date2")),
          dueDate(q, QStringLiteral("loan_due_Extend_date2")), daysOverdue(q, QStringLiteral("num_loandate")),
          borrower(q, QStringLiteral("loan_emp_name")), contract(q, QStringLiteral("Contract_id")),
          object(q, QStringLiteral("loan_object")), remark(q, QStringLiteral("remark2")),
          deptCode(q, QStringLiteral("Dept_Code")), deptName(q, QStringLiteral("Dept_Name"))
    {
    }
    // Number, dates, days overdue, borrower and contract: the first columns.
    QStringList leading(int number) const
    {
        return {QString::number(number),
                QLatin1Char('\'') + loanDate.text(),
                QLatin1Char('\'') + successDate.text(),
                QLatin1Char('\'') + dueDate.text(),
                daysOverdue.text(),
                borrower.text(),
                contract.text()};
    }
    Column loanDate, successDate, dueDate, daysOverdue, borrower, contract, object, remark, deptCode, deptName;
};

void addInto(ContractAmounts& sum, const ContractAmounts& row)
{
    for (int i = 0; i < kAmounts; ++i)
        sum[size_t(i)] = sum[size_t(i)] + row[size_t(i)];
}

QStringList totalRow(int labelColumn, const QString& label, const ContractAmounts& sums, const QString& mark = QString())
{
    // Seventeen cells, the leading and amount columns only; object and remark stay empty because
    // the row is shorter than the grid.
    QStringList cells;
    for (int c = 0; c < kFirstAmount + kAmounts; ++c)
        cells << QString();
    // The mark goes in column 1, the loan-date column, which sets subtotals apart from the grand
    // total, which passes no mark.
    if (!mark.isEmpty())
        cells[1] = mark;
    cells[labelColumn] = label;
    for (int i = 0; i < kAmounts; ++i)
        cells[kFirstAmount + i] = sums[size_t(i)].format();
    return cells;
}

const QString kSubtotalMark = QStringLiteral("**************");
const QString kSubtotal = QStringLiteral("รวม(หน่วยงาน)");
const QString kGrandTotal = QStringLiteral("รวมทั้งสิ้น ");
const QString kPageBreak = QStringLiteral("PB");

} // namespace

GridTitles departmentReportTitles()
{
    QStringList r0, r1, r2;
    // Nineteen empty cells per title row, and only the headed positions are set; cells under a
    // heading that spans several columns stay empty.
    for (int c = 0; c < 19; ++c)
        r0 << QString(), r1 << QString(), r2 << QString();
    const char* row0[] = {"ลำดับ ", "วันที่ยืม", "วันที่เสร็จสิ้นภารกิจ", "วันที่ครบกำหนด(ขยายเวลา)", "จำนวนวันที่เลยกำหนด",
                          "ผู้ยืม", "เลขที่ยืม", "จำนวนเงินยืม", "จำนวนเงินส่งใช้"};
    for (int c = 0; c < 9; ++c)
        r0[c] = QString::fromUtf8(row0[c]);
    r0[11] = QStringLiteral("คงเหลือ");
    r0[17] = QStringLiteral("วัตถุประสงค์");
    r0[18] = QStringLiteral("หมายเหตุ");
    r1[8] = QStringLiteral("ใบนำฝาก");
    r1[9] = QStringLiteral("ใบสำคัญ");
    r1[10] = QStringLiteral("พัสดุ");
    r1[11] = QStringLiteral("รอตรวจสอบ");
    r1[13] = QStringLiteral("ส่งแกไข");
    r1[15] = QStringLiteral("รอส่งใช้");
    r1[16] = QStringLiteral("รวม");
    r2[11] = QStringLiteral("บัญชี");
    r2[12] = QStringLiteral("พัสดุ");
    r2[13] = QStringLiteral("บัญชี");
    r2[14] = QStringLiteral("พัสดุ");
    // Three title rows, which fillDepartmentReport fixes with setFixedRows(3); widths are given
    // only for the seven leading columns.
    return {{r0, r1, r2}, {30, 180, 100, 100, 100, 100, 100}};
}

void fillDepartmentReport(ui::StringGrid* grid, db::Query& q, const GridTitles& titles)
{
    prepare(grid, titles);
    RowWriter write{grid};
    // Department sums reset at each change of department; the grand sums run across the whole
    // result.
    ContractAmounts deptSums{}, grandSums{};
    QString previousDept;
    // first keeps the empty previousDept from counting as a change before the first row, which
    // would write a zero subtotal.
    bool first = true;
    int number = 1;
    const AmountColumns amounts(q);
    const ContractColumns columns(q);
    // Departments are grouped by consecutive rows only, so the query must be ordered by Dept_Code:
    // a department in two separate runs gets two groups, each numbered from 1.
    for (q.first(); !q.eof(); q.next()) {
        const QString dept = columns.deptCode.text();
        // On a change: the finished department's subtotal, its sums cleared, a page-break row, and
        // numbering from 1 again. For departments A, A, B the rows run header A, 1, 2, subtotal A,
        // PB, header B, 1.
        if (dept != previousDept && !first) {
            write(totalRow(5, kSubtotal, deptSums, kSubtotalMark));
            deptSums = {};
            write({QString(), kPageBreak});
            number = 1;
        }
        // The department header, "(code)name" in column 1, is also written for the first row, so
        // the first write always lands in the prepared empty row.
        if (dept != previousDept || first)
            write({QString(), QLatin1Char('(') + dept + QLatin1Char(')') + columns.deptName.text()});
        const ContractAmounts a = contractAmounts(amounts);
        QStringList cells = columns.leading(number);
        for (const Money& m : a)
            cells << m.format();
        cells << columns.object.text() << columns.remark.text();
        write(cells);
        addInto(deptSums, a);
        addInto(grandSums, a);
        previousDept = dept;
        ++number;
        first = false;
    }
    // With rows, a blank separator is appended; without any, the prepared empty row already serves
    // as one.
    if (!first)
        append(grid, {});
    // The last department's subtotal comes after the loop; with no rows it is still written, all
    // zeros, as is the grand total.
    append(grid, totalRow(5, kSubtotal, deptSums, kSubtotalMark));
    append(grid, {});
    append(grid, totalRow(5, kGrandTotal, grandSums));
    grid->setFixedRows(3);
}

GridTitles transactionTitles()
{
    const char* titles[] = {"ลำดับ ", "วันที่ยืม", "วันที่เสร็จสิ้นภารกิจ", "วันที่ครบกำหนด", "จำนวนวันที่เลยกำหนด",
                            "ผู้ยืม", "เลขที่ยืม", "จำนวนเงินยืม", "จำนวนเงินส่งใช้", "คงเหลือ",
                            "เอกสารอยู่ระหว่างการตรวจสอบและวางฎีกา", "คงเหลือหักวางฎีกา", "รอตรวจสอบ",
                            "วัตถุประสงค์ ", "รหัสหน่วยงาน", "ชื่อหน่วยงาน ", "หมายเหตุ "};
    QStringList r0;
    for (const char* t : titles)
        r0 << QString::fromUtf8(t);
    // Seventeen columns in one row: the seven leading cells, six amounts, then object, department
    // code, department name and remark, the order fillTransactions writes.
    return {{r0}, {30, 180, 100, 100, 100, 100, 100}};
}

void fillTransactions(ui::StringGrid* grid, db::Query& q, const GridTitles& titles)
{
    prepare(grid, titles);
    RowWriter write{grid};
    // Loan, repaid, remaining, voucher, remaining less voucher, in inspection.
    std::array<Money, 6> sums{};
    int number = 0;
    const Column loanColumn(q, QStringLiteral("loan_money")), repaidColumn(q, QStringLiteral("song_chai_money")),
        voucherColumn(q, QStringLiteral("loan_deega_money")), inspectionColumn(q, QStringLiteral("Berg_Money"));
    const ContractColumns columns(q);
    for (q.first(); !q.eof(); q.next()) {
        const Money loan = loanColumn.money();
        const Money repaid = repaidColumn.money();
        const Money voucher = voucherColumn.money();
        // Remaining is loan less repaid, then less the voucher amount too: loan 10,000, repaid
        // 4,000 and voucher 1,500 give 6,000 and 4,500.
        const std::array<Money, 6> a{loan, repaid, loan - repaid, voucher, loan - repaid - voucher,
                                     inspectionColumn.money()};
        QStringList cells = columns.leading(++number);
        for (size_t i = 0; i < a.size(); ++i) {
            cells << a[i].format();
            sums[i] = sums[i] + a[i];
        }
        cells << columns.object.text() << columns.deptCode.text() << columns.deptName.text() << columns.remark.text();
        write(cells);
    }
    if (number > 0)
        append(grid, {});
    QStringList total;
    // Seven empty leading cells with the label in column 6, the contract column, so the six sums
    // line up under columns 7 to 12.
    for (int c = 0; c < 7; ++c)
        total << QString();
    total[6] = kGrandTotal;
    for (const Money& m : sums)
        total << m.format();
    append(grid, total);
    grid->setFixedRows(1);
}

// ---------------------------------------------------------------- by unit

GridTitles unitReportTitles(int wideColumns)
{
    QStringList r0, r1, r2;
    for (int c = 0; c < 12; ++c)
        r0 << QString(), r1 << QString(), r2 << QString();
    r0[0] = QStringLiteral("ลำดับ ");
    r0[1] = QStringLiteral("หน่วยงาน");
    r0[2] = QStringLiteral("เงินยืม");
    r0[3] = QStringLiteral("จำนวนเงินส่งใช้");
    r0[6] = QStringLiteral("คงเหลือ");
    r1[3] = QStringLiteral("ใบนำฝาก");
    r1[4] = QStringLiteral("ใบสำคัญ");
    r1[5] = QStringLiteral("พัสดุ");
    r1[6] = QStringLiteral("รอตรวจสอบ");
    r1[8] = QStringLiteral("ส่งคืนแก้ไข");
    r1[10] = QStringLiteral("รอส่งใช้");
    r1[11] = QStringLiteral("รวม");
    r2[6] = QStringLiteral("งานบัญชี");
    r2[7] = QStringLiteral("งานพัสดุ");
    r2[8] = QStringLiteral("งานบัญชี");
    r2[9] = QStringLiteral("งานพัสดุ");
    // The number and name columns get 30 and 180, the next wideColumns columns get 100 each, and
    // any further column gets the grid default.
    std::vector<int> widths{30, 180};
    for (int i = 0; i < wideColumns; ++i)
        widths.push_back(100);
    return {{r0, r1, r2}, widths};
}

// nameField picks the result column shown as each unit's name in column 1; the amount fields have
// fixed names.
void fillUnitReport(ui::StringGrid* grid, db::Query& q, const GridTitles& titles, const QString& nameField)
{
    prepare(grid, titles);
    RowWriter write{grid};
    std::array<Money, 10> sums{};
    int number = 0;
    for (q.first(); !q.eof(); q.next()) {
        // Awaiting repayment here subtracts Berg_Money_Out_FA and Berg_Money_IN_FA, not the
        // Berg_Money_Inspec pair that the contract grids use: remainder 800 less 100 and 200 gives
        // 500.
        const Money remainder = amount(q, QStringLiteral("Amount_Money"));
        const std::array<Money, 10> a{
            amount(q, QStringLiteral("Sumloan")),
            amount(q, QStringLiteral("Receiived_Money_Dep")),
            amount(q, QStringLiteral("Receiived_Money_Imp")),
            amount(q, QStringLiteral("Receiived_Money_Proc")),
            amount(q, QStringLiteral("Berg_Money_Inspec_IN_Acc")),
            amount(q, QStringLiteral("Berg_Money_Inspec_IN_Proc")),
            amount(q, QStringLiteral("Berg_Money_Inspec_OUT_Acc")),
            amount(q, QStringLiteral("Berg_Money_Inspec_OUT_Proc")),
            remainder - amount(q, QStringLiteral("Berg_Money_Out_FA")) - amount(q, QStringLiteral("Berg_Money_IN_FA")),
            remainder};
        // Twelve cells, number, name and ten amounts, matching the twelve columns of
        // unitReportTitles.
        QStringList cells{QString::number(++number), text(q, nameField)};
        for (size_t i = 0; i < a.size(); ++i) {
            cells << a[i].format();
            sums[i] = sums[i] + a[i];
        }
        write(cells);
    }
    if (number > 0)
        append(grid, {});
    // The label sits in the name column, so the ten sums fall under columns 2 to 11.
    QStringList total{QString(), QStringLiteral("รวมทั้งสิ้น ")};
    for (const Money& m : sums)
        total << m.format();
    append(grid, total);
    grid->setFixedRows(3);
}

} // namespace ld::reports
