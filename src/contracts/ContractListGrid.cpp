#include "ContractListGrid.h"

#include "platform/db/Query.h"
#include "platform/text/Money.h"
#include "platform/ui/StringGrid.h"

namespace ld::entry {

namespace {

// Column widths in pixels; -1 keeps the grid's default width.
constexpr int kWidths[kContractListColumns] = {30,  80,  80,  80,  80,  80, 100, 100, 100, 100,
                                               180, 150, -1,  -1,  -1,  -1, -1,  -1,  -1,  -1};

// The result column of a field, looked up once per fill rather than once per
// row. A missing field fails as reading it would.
int columnOf(const db::Query& q, const QString& name)
{
    const int column = q.result().columnIndex(name);
    if (column < 0)
        q.fieldByName(name); // throws the layer's "field not found"
    return column;
}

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
    grid->setRowCount(2);
    for (int c = 0; c < kContractListColumns; ++c)
        grid->setColWidth(c, kWidths[c] > 0 ? kWidths[c] : grid->defaultColWidth());
    const QStringList titles = contractListTitles(column4);
    for (int c = 0; c < kContractListColumns; ++c) {
        grid->setCell(c, 0, titles.at(c));
        grid->setCell(c, 1, QString());
    }
    grid->setFixedRows(1);
}

QStringList fillContractListGrid(ui::StringGrid* grid, db::Query& q, const ContractListColumn4& column4)
{
    prepareContractListGrid(grid, column4);
    QStringList profitCodes;
    q.first();
    if (q.eof()) {
        grid->setFixedRows(1);
        return profitCodes;
    }
    // The field shown in each column; -1 where the column shows no field as
    // read: the running number, the four amounts (formatted below) and an
    // empty column 4.
    auto col = [&q](const char* name) { return columnOf(q, QString::fromLatin1(name)); };
    const int fields[kContractListColumns] = {
        -1,
        col("Contract_id"),
        col("Book_No"),
        col("Receive_No"),
        column4.field.isEmpty() ? -1 : columnOf(q, column4.field),
        col("Dept_Code"),
        col("loan_date2"),
        col("Organized_date"),
        col("success_date2"),
        col("Debt_number"),
        col("Important_doc"),
        col("loan_due_date2"),
        -1, -1, -1, -1,
        col("loan_object"),
        col("loan_emp_name"),
        col("remark2"),
        col("Extend_time"),
    };
    const int loanColumn = col("loan_money");
    const int repaidColumn = col("song_chai_money");
    const int voucherColumn = col("loan_deega_money");
    const int profitColumn = col("Profit_code");
    // Columns whose text is put in with a leading apostrophe: the dates.
    constexpr bool quoted[kContractListColumns] = {false, false, false, false, false, false, true, true, true, false,
                                                   false, true,  false, false, false, false, false, false, false, false};
    const QChar apostrophe = QLatin1Char('\'');

    // Texts go from the result into the grid without a string of their own;
    // a number is written into `number`, a date with its apostrophe into
    // `quotedText`, both reused from row to row.
    QString number;
    QString quotedText;
    profitCodes.reserve(q.recordCount());
    int n = 0;
    for (; !q.eof(); q.next()) {
        ++n;
        grid->setRowCount(n + 1);
        // A missing amount counts as 0 (NULL reads as 0).
        const Money loan = q.field(loanColumn).asMoney();
        const Money repaid = q.field(repaidColumn).asMoney();
        const Money voucher = q.field(voucherColumn).asMoney();
        grid->setCell(0, n, QString::number(n));
        for (int c = 1; c < kContractListColumns; ++c) {
            const int field = fields[c];
            if (field < 0)
                continue;
            const QStringView text = q.field(field).asStringView(number);
            if (!quoted[c]) {
                grid->setCell(c, n, text);
                continue;
            }
            quotedText.resize(0); // keeps its capacity
            quotedText += apostrophe;
            quotedText += text;
            grid->setCell(c, n, QStringView(quotedText));
        }
        grid->setCell(12, n, loan.format());
        grid->setCell(13, n, repaid.format());
        grid->setCell(14, n, voucher.format());
        // Held in satang, so a fully cleared contract reads 0.00 exactly.
        grid->setCell(15, n, (loan - repaid - voucher).format());
        profitCodes << q.field(profitColumn).asString();
    }
    grid->setFixedRows(1);
    return profitCodes;
}

void addContractListSelect(db::Query& query)
{
    query.add(QStringLiteral("SELECT *"));
    query.add(QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"));
    query.add(QStringLiteral(",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2"));
    query.add(QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"));
}

} // namespace ld::entry
