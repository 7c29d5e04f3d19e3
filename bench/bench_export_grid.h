#pragma once
// The grid the export benchmarks write and the two ways of writing it: the
// program's worksheet export and libxlsxwriter alone with no formatting.
// Shared by bench_export (time) and bench_peak (memory).
#include "bench_common.h"

#include "contracts/ContractListGrid.h"
#include "platform/sheet/WorkbookWriter.h"
#include "platform/ui/StringGrid.h"
#include "reports/UQuery_LoandDebt.h"
#include "reports/worksheet_export.h"

#include <QCheckBox>
#include <xlsxwriter.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ld::bench {

// The loan inquiry's contract list with no criterion ticked: every contract,
// listed by the inquiry window itself, which keeps its result open as it
// does for the user.
inline const ui::StringGrid& contractListGrid()
{
    static reports::TfrmQuery_LoandDebt* window = [] {
        auto* w = new reports::TfrmQuery_LoandDebt(connection());
        w->CheckBox9->setChecked(false);
        w->Button1Click();
        return w;
    }();
    return *window->StringGrid1;
}

// The program's export of a grid with a window's sheet layout, up to the
// closed file.
inline void exportProgram(const ui::StringGrid& grid, const reports::SheetLayout& layout, const QString& path)
{
    sheet::WorkbookWriter book;
    reports::layOutWorksheet(book, reports::GridTable(grid), layout);
    book.save(path);
}

// The same with the inquiry's sheet layout.
inline void exportProgram(const ui::StringGrid& grid, const QString& path)
{
    exportProgram(grid, reports::TfrmQuery_LoandDebt::sheetLayout(), path);
}

// The grid's cells as the export types them (numbers and texts), encoded for
// the library, made before any timing starts.
struct PlainCells {
    struct Value {
        bool isNumber = false;
        double number = 0;
        std::string text;
    };
    int rows = 0;
    int cols = 0;
    std::vector<Value> values; // row by row
};

inline PlainCells plainCells(const ui::StringGrid& grid)
{
    PlainCells out;
    out.rows = grid.rowCount();
    out.cols = grid.colCount();
    out.values.reserve(std::size_t(out.rows) * std::size_t(out.cols));
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) {
            const reports::TypedCell t = reports::typedCell(grid.cell(c, r));
            PlainCells::Value v;
            v.isNumber = t.kind == reports::TypedCell::Number;
            v.number = t.number;
            if (t.kind == reports::TypedCell::Text)
                v.text = t.text.toStdString();
            out.values.push_back(std::move(v));
        }
    return out;
}

// libxlsxwriter alone: one worksheet, the same values from row 4 on as the
// export places them, no format, constant-memory mode as the program uses.
inline void exportPlain(const PlainCells& cells, const std::string& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb)
        throw std::runtime_error("cannot create " + path);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const PlainCells::Value* v = cells.values.data();
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c, ++v) {
            const lxw_row_t row = lxw_row_t(r + 3);
            if (v->isNumber)
                worksheet_write_number(ws, row, lxw_col_t(c), v->number, nullptr);
            else if (!v->text.empty())
                worksheet_write_string(ws, row, lxw_col_t(c), v->text.c_str(), nullptr);
        }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + path);
}

} // namespace ld::bench
