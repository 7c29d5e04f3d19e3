#pragma once
// The contract list grid: the 20-column list of loan contracts shown by the
// loan register, the inspection window and the loan inquiry.
//
// Row 0 holds the titles, one row per contract follows, numbered from 1 in
// column 0. The contract's own values fill the other columns; amounts are in
// the money format, and the three dates the search statement builds
// (loan_date2, success_date2, loan_due_date2) and the arranged date are put in
// with a leading apostrophe so that a spreadsheet keeps them as text.
//
// Column 4 is the one column the three windows show differently: the date of
// entry in the register, nothing in the inspection window, the department's
// vendor number in the loan inquiry.
#include <QString>
#include <QStringList>

namespace ld::db {
class Query;
}
namespace ld::ui {
class StringGrid;
}

namespace ld::entry {

struct ContractListColumn4 {
    QString title = QStringLiteral("วันที่บันทึกข้อมูล");
    // The field shown in column 4; empty leaves the column empty.
    QString field = QStringLiteral("date_entry");

    static ContractListColumn4 dateEntry() { return {}; }
    static ContractListColumn4 empty() { return {QStringLiteral("-"), QString()}; }
    static ContractListColumn4 vendorId() { return {QStringLiteral("Vendor ID"), QStringLiteral("Vendor_ID")}; }
};

constexpr int kContractListColumns = 20;

// The 20 row-0 titles, column 0 first.
QStringList contractListTitles(const ContractListColumn4& column4 = {});

// Gives the grid its empty shape: 20 columns and 2 rows, the column widths,
// the titles in row 0, row 1 cleared, row 0 fixed.
void prepareContractListGrid(ui::StringGrid* grid, const ContractListColumn4& column4 = {});

// Starts a contract search statement with the columns the grid reads: every
// column of the contract and its three dates written day/month/BE-year by
// the statement (loan_date2, loan_due_date2, success_date2). The caller goes
// on with its FROM, joins and criteria.
void addContractListSelect(db::Query& query);

// Prepares the grid, then adds one row per row of the open query, in query
// order, and fixes the title row. Returns the profit centre of each contract
// listed (element i belongs to grid row i + 1), so that a window can tell
// whose contract the user picked: the number alone is not unique across
// profit centres. An empty result leaves the title row and one empty row.
QStringList fillContractListGrid(ui::StringGrid* grid, db::Query& query, const ContractListColumn4& column4 = {});

} // namespace ld::entry
