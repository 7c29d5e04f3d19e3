#pragma once
// Helpers for the report windows' tests: exports captured into a temporary
// folder instead of being opened, money texts of a grid read back exactly,
// and the rows of a grid.
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/StringGrid.h"
#include "reports/worksheet_export.h"

#include <QStringList>
#include <QTemporaryDir>

namespace ld::test {

// Every export of the test lands in a temporary folder; the paths of the
// workbooks "opened" are kept in order.
struct ExportCapture {
    QTemporaryDir dir;
    QStringList opened;
    ExportCapture()
    {
        reports::setExportFolder(dir.path());
        reports::setWorkbookOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    ~ExportCapture()
    {
        reports::setWorkbookOpener({});
        reports::setExportFolder(QString());
    }
};

// A grid's money text ("1,234.50", "-200.00", "" as 0) read back exactly.
inline Money moneyText(const QString& text) { return text.isEmpty() ? Money{} : Money::parse(DeleteComma(text)); }

// Rows from..to-1 of a grid, each as its cells.
inline QList<QStringList> gridRows(const ui::StringGrid* g, int from, int to = -1)
{
    QList<QStringList> rows;
    for (int r = from; r < (to < 0 ? g->rowCount() : to); ++r)
        rows << g->rowCells(r);
    return rows;
}

} // namespace ld::test
