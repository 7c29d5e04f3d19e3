#pragma once
// The grids of the outstanding-advance reports, filled from the result of
// their statements (OutstandingStatements.h). Amounts are read exactly
// (asMoney, a missing amount as 0) and every total row is the sum, to the
// satang, of the rows displayed above it.
#include <QString>
#include <QStringList>
#include <vector>

namespace ld::db {
class Query;
}
namespace ld::ui {
class StringGrid;
}

namespace ld::reports {

// Title rows and widths of a grid: titles[r][c] is the title of column c in
// title row r; widths in pixels of the first columns (the rest keep the
// grid's default).
struct GridTitles {
    std::vector<QStringList> rows;
    std::vector<int> widths;
};

// Report by department and contract: 19 columns, three title rows; per
// department a heading row "(code)name", its contracts numbered from 1 and a
// subtotal row; a "PB" page-break marker row between departments; after the
// last department an empty row before its subtotal, an empty row and the
// grand-total row. With no rows the grid still shows one subtotal and the
// grand total, both of zeros.
GridTitles departmentReportTitles();
void fillDepartmentReport(ui::StringGrid* grid, db::Query& q, const GridTitles& titles);

// The same result flat: 17 columns, one title row, every contract numbered
// from 1, an empty row and the total row.
GridTitles transactionTitles();
void fillTransactions(ui::StringGrid* grid, db::Query& q, const GridTitles& titles);

// Report by unit: 12 columns, three title rows, one row per faculty or
// department, an empty row and the grand-total row. `nameField` is the unit
// name's column ("Fact_name" or "Dept_Name"); `wideColumns` how many columns
// from column 2 are 100 pixels wide.
GridTitles unitReportTitles(int wideColumns);
void fillUnitReport(ui::StringGrid* grid, db::Query& q, const GridTitles& titles, const QString& nameField);

} // namespace ld::reports
