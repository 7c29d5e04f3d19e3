/*
 * Fills the contract list grid: prepareContractListGrid gives it 20 columns with their widths, the
 * titles in row 0 and a cleared row 1, and fillContractListGrid then walks the open query from its
 * first record to its end, adding one grid row per record. Each record's fields are looked up by
 * name on every row. Amounts become Money and are shown in the money format with their balance,
 * and the date columns get a leading apostrophe. The Profit_code of each record is returned in row
 * order.
 */
#include "ContractListGrid.h"

#include "core/utility.h"
#include "platform/db/Query.h"
#include "platform/ui/StringGrid.h"

namespace ld::entry {

namespace {

// Column widths in pixels; -1 keeps the grid's default width.
constexpr int kWidths[kContractListColumns] = {30,  80,  80,  80,  80,  80, 100, 100, 100, 100,
                                               180, 150, -1,  -1,  -1,  -1, -1,  -1,  -1,  -1};

// Reads the amount as a double and converts it with Money::fromDouble, which rounds half away from
// zero to the satang.
Money amount(const db::Query& q, const char* field)
{
    // A missing amount counts as 0 (NULL reads as 0).
    return Money::fromDouble(q.fieldByName(QString::fromLatin1(field)).asFloat());
}

QString text(const db::Query& q, const char* field) { return q.fieldByName(QString::fromLatin1(field)).asString(); }

} // namespace

QStringList contractListTitles(const ContractListColumn4& column4)
{
    return {QStringLiteral("ลำดับ "),
            QStringLiteral("เลขที่สัญญา"),
            QStringLiteral("เลขที่หนังสือต้นเรื่อง"),
            QStringLiteral("เลขที่รับ"),
            column4.title,
            QStringLiteral("หน่วยงาน"),
            QStringLiteral("วันที่ยืม"),
            QStringLiteral("วันที่จัด"),
            QStringLiteral("วันที่เสร็จสิ้นภารกิจ"),
            QStringLiteral("เลขที่ตั้งหนี้"),
            QStringLiteral("เลขที่ใบสำคัญ"),
            QStringLiteral("วันที่ครบกำหนด"),
            QStringLiteral("จำนวนเงินยืม"),
            QStringLiteral("เงินส่งใช้"),
            QStringLiteral("ฏีกา"),
            QStringLiteral("คงเหลือ(ยืม-ส่งใช้-ฏีกา)"),
            QStringLiteral("วัตถุประสงค์การยืม"),
            QStringLiteral("ชื่อผู้ยืม"),
            QStringLiteral("หมายเหตุ"),
            QStringLiteral("ขยายระยะเวลา")};
}

void prepareContractListGrid(ui::StringGrid* grid, const ContractListColumn4& column4)
{
    grid->setColCount(kContractListColumns);
    // With no records the loop below never runs, so these two rows stay: the titles and one empty
    // row.
    grid->setRowCount(2);
    for (int c = 0; c < kContractListColumns; ++c)
        grid->setColWidth(c, kWidths[c] > 0 ? kWidths[c] : grid->defaultColWidth());
    const QStringList titles = contractListTitles(column4);
    for (int c = 0; c < kContractListColumns; ++c) {
        grid->setCell(c, 0, titles.at(c));
        // Clears whatever a previous fill left in row 1, which the first record overwrites anyway.
        grid->setCell(c, 1, QString());
    }
    grid->setFixedRows(1);
}

QStringList fillContractListGrid(ui::StringGrid* grid, db::Query& q, const ContractListColumn4& column4)
{
    prepareContractListGrid(grid, column4);
    QStringList profitCodes;
    // n is both the running number shown in column 0 and the grid row of the record.
    int n = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++n;
        // The grid grows one row per record; the first record (n = 1) keeps the two prepared rows.
        grid->setRowCount(n + 1);
        const Money loan = amount(q, "loan_money");
        const Money repaid = amount(q, "song_chai_money");
        const Money voucher = amount(q, "loan_deega_money");
        // Cells in column order, matching contractListTitles. For example, loan 5,000.00, repaid
        // 3,000.00 and voucher 2,000.00 give 500000 - 300000 - 200000 = 0 satang, shown as 0.00.
        const QStringList cells{
            QString::number(n),
            text(q, "Contract_id"),
            text(q, "Book_No"),
            text(q, "Receive_No"),
            column4.field.isEmpty() ? QString() : q.fieldByName(column4.field).asString(),
            text(q, "Dept_Code"),
            QLatin1Char('\'') + text(q, "loan_date2"),
            QLatin1Char('\'') + text(q, "Organized_date"),
            QLatin1Char('\'') + text(q, "success_date2"),
            text(q, "Debt_number"),
            text(q, "Important_doc"),
            QLatin1Char('\'') + text(q, "loan_due_date2"),
            loan.format(),
            repaid.format(),
            voucher.format(),
            // Held in satang, so a fully cleared contract reads 0.00 exactly.
            (loan - repaid - voucher).format(),
            text(q, "loan_object"),
            text(q, "loan_emp_name"),
            text(q, "remark2"),
            text(q, "Extend_time"),
        };
        for (int c = 0; c < kContractListColumns; ++c)
            grid->setCell(c, n, cells.at(c));
        // Element i belongs to grid row i + 1.
        profitCodes << text(q, "Profit_code");
    }
    // Keeps row 0 as the only fixed row after the grid has grown.
    grid->setFixedRows(1);
    return profitCodes;
}

} // namespace ld::entry
