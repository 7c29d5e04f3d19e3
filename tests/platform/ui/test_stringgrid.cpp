// The string grid: cells by column and row, counts, fixed title rows, the
// current row, column widths, and what the view shows of it all.
#include "platform/ui/StringGrid.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using ld::ui::StringGrid;

namespace {

// "c,r" in every cell, so that a misplaced cell shows which one it is.
void fillWithAddresses(StringGrid& g)
{
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
}

QString address(int c, int r) { return QStringLiteral("%1,%2").arg(c).arg(r); }

// Fills the grid the way the list windows do: column count and two rows,
// widths and titles, row 1 cleared, one row added per result, then row 0
// made the fixed title row.
void fillLikeAWindow(StringGrid& g, int results)
{
    g.setColCount(3);
    g.setRowCount(2);
    g.setColWidth(0, 30);
    g.setColWidth(1, 100);
    g.setCell(0, 0, QStringLiteral("ลำดับ"));
    g.setCell(1, 0, QStringLiteral("รหัส"));
    g.setCell(2, 0, QStringLiteral("ชื่อคณะ"));
    for (int c = 0; c < 3; ++c)
        g.setCell(c, 1, QString());
    for (int n = 1; n <= results; ++n) {
        g.setRowCount(n + 1);
        g.setCell(0, n, QString::number(n));
        g.setCell(1, n, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        g.setCell(2, n, QStringLiteral("คณะที่ %1").arg(n));
    }
    g.setFixedRows(1);
}

} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT

private slots:
    void newGridHasTheClassicShape()
    {
        StringGrid g;
        QCOMPARE(g.colCount(), 5);
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.defaultColWidth(), 64);
        QCOMPARE(g.colWidth(3), 64);
    }

    void cellsAreAddressedColumnFirst()
    {
        StringGrid g;
        g.setColCount(4);
        g.setRowCount(3);
        g.setCell(3, 1, QStringLiteral("สมชาย ใจดี"));
        g.setCell(1, 2, QStringLiteral("1,234.50"));
        QCOMPARE(g.cell(3, 1), QStringLiteral("สมชาย ใจดี"));
        QCOMPARE(g.cell(1, 2), QStringLiteral("1,234.50"));
        // The transposed addresses are other cells, still empty.
        QCOMPARE(g.cell(1, 3), QString());
        QCOMPARE(g.cell(2, 1), QString());
        QCOMPARE(g.rowCells(1), (QStringList{"", "", "", "สมชาย ใจดี"}));
        QCOMPARE(g.rowCells(2), (QStringList{"", "1,234.50", "", ""}));
    }

    // A leading apostrophe (a text the export keeps as text) stays in the
    // cell but is not shown; a later one is shown as it stands.
    void apostropheKeptButNotShown()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(2);
        g.setCell(0, 1, QStringLiteral("'5/3/2567"));
        g.setCell(1, 1, QStringLiteral("O'Neil"));
        g.setCell(2, 1, QStringLiteral("'"));
        g.flush();
        QCOMPARE(g.cell(0, 1), QStringLiteral("'5/3/2567"));
        const QAbstractItemModel* m = g.model();
        QCOMPARE(m->data(m->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("5/3/2567"));
        QCOMPARE(m->data(m->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("O'Neil"));
        QCOMPARE(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QString());
    }

    void outsideTheGridReadsEmptyAndWritesNothing()
    {
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(2);
        fillWithAddresses(g);
        g.setCell(2, 0, QStringLiteral("x"));
        g.setCell(0, 2, QStringLiteral("x"));
        g.setCell(-1, 0, QStringLiteral("x"));
        QCOMPARE(g.cell(2, 0), QString());
        QCOMPARE(g.cell(0, 2), QString());
        QCOMPARE(g.cell(-1, 1), QString());
        QVERIFY(g.rowCells(2).isEmpty());
        // Nothing inside was overwritten by the writes outside.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(g.cell(c, r), address(c, r));
        // Growing again shows empty cells, not the refused texts.
        g.setColCount(3);
        g.setRowCount(3);
        QCOMPARE(g.cell(2, 0), QString());
        QCOMPARE(g.cell(0, 2), QString());
    }

    void resizing_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shrinkCols");
        QTest::addColumn<int>("shrinkRows");

        QTest::newRow("fewer rows") << 4 << 6 << 4 << 2;
        QTest::newRow("fewer columns") << 4 << 6 << 1 << 6;
        QTest::newRow("fewer of both") << 4 << 6 << 2 << 3;
        QTest::newRow("down to nothing") << 4 << 6 << 0 << 0;
    }

    // Cells that stay inside keep their texts; cells cut off are gone and come
    // back empty when the grid grows again.
    void resizing()
    {
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(int, shrinkCols);
        QFETCH(int, shrinkRows);

        StringGrid g;
        g.setColCount(cols);
        g.setRowCount(rows);
        fillWithAddresses(g);

        g.setColCount(shrinkCols);
        g.setRowCount(shrinkRows);
        QCOMPARE(g.colCount(), shrinkCols);
        QCOMPARE(g.rowCount(), shrinkRows);

        g.setColCount(cols);
        g.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const bool kept = c < shrinkCols && r < shrinkRows;
                QCOMPARE(g.cell(c, r), kept ? address(c, r) : QString());
            }
        }
    }

    void rewritingCells_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("each text longer than the last") << 0;
        QTest::newRow("each text shorter than the last") << 1;
        QTest::newRow("texts emptied and written again") << 2;
        QTest::newRow("rows cut off and added again") << 3;
    }

    // A column keeps its texts back to back and leaves rewritten texts
    // behind until it tidies up: after many rewrites of every kind each cell
    // still reads exactly its last text, Thai or not.
    void rewritingCells()
    {
        QFETCH(int, pattern);
        const int rows = 3000;
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(rows);
        std::vector<QString> expected(rows);
        auto put = [&](int r, const QString& text) {
            g.setCell(1, r, text);
            expected[size_t(r)] = text;
        };
        for (int r = 0; r < rows; ++r)
            put(r, QStringLiteral("สัญญา %1").arg(r));
        for (int round = 1; round <= 6; ++round) {
            for (int r = round % 3; r < rows; r += 3) {
                switch (pattern) {
                case 0: put(r, expected[size_t(r)] + QStringLiteral("-ต่อ%1").arg(round)); break;
                case 1: put(r, expected[size_t(r)].left(std::max<qsizetype>(0, expected[size_t(r)].size() - 2))); break;
                case 2: put(r, round % 2 ? QString() : QStringLiteral("05/%1 ใหม่").arg(r)); break;
                case 3: break;
                }
            }
            if (pattern == 3) {
                g.setRowCount(rows / (round + 1));
                for (int r = rows / (round + 1); r < rows; ++r)
                    expected[size_t(r)].clear();
                g.setRowCount(rows);
                for (int r = rows / (round + 2); r < rows; r += 2)
                    put(r, QStringLiteral("แถว %1 รอบ %2").arg(r).arg(round));
            }
            for (int r = 0; r < rows; ++r) {
                QCOMPARE(g.cell(1, r), expected[size_t(r)]);
                QCOMPARE(g.cell(0, r), QString());
            }
        }
    }

    void clearEmptiesCellsAndKeepsTheShape()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(4);
        g.setColWidth(1, 120);
        fillWithAddresses(g);
        g.setFixedRows(1);
        g.clear();
        QCOMPARE(g.colCount(), 3);
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.colWidth(1), 120);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(g.rowCells(r), (QStringList{"", "", ""}));
    }

    void fixedRowsAreOrdinaryCells()
    {
        StringGrid g;
        fillLikeAWindow(g, 3);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.cell(2, 0), QStringLiteral("ชื่อคณะ"));
        g.setCell(2, 0, QStringLiteral("ชื่อ"));
        QCOMPARE(g.cell(2, 0), QStringLiteral("ชื่อ"));
        QCOMPARE(g.rowCells(0), (QStringList{"ลำดับ", "รหัส", "ชื่อ"}));
        QCOMPARE(g.rowCells(3), (QStringList{"3", "03", "คณะที่ 3"}));
    }

    // The view lists the rows below the fixed rows; the header holds the fixed
    // rows, one row height each.
    void viewShowsTheRowsBelowTheFixedRows_data()
    {
        QTest::addColumn<int>("fixed");
        QTest::newRow("no title row") << 0;
        QTest::newRow("one title row") << 1;
        QTest::newRow("three title rows") << 3;
    }
    void viewShowsTheRowsBelowTheFixedRows()
    {
        QFETCH(int, fixed);
        StringGrid g;
        g.setColCount(4);
        g.setRowCount(10);
        fillWithAddresses(g);
        g.setFixedRows(fixed);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();

        const QAbstractItemModel* m = g.model();
        QCOMPARE(m->rowCount(), 10 - fixed);
        QCOMPARE(m->columnCount(), 4);
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(m->index(r, c).data().toString(), address(c, r + fixed));
        QCOMPARE(g.horizontalHeader()->isVisible(), fixed > 0);
        if (fixed > 0)
            QCOMPARE(g.horizontalHeader()->height(), fixed * g.rowHeight());
    }

    // Scrolling the rows leaves the title rows where they are, painted as
    // title cells.
    void fixedRowsDoNotScroll()
    {
        StringGrid g;
        g.setColCount(2);
        g.setColWidth(0, 200);
        g.setRowCount(500);
        fillWithAddresses(g);
        g.setFixedRows(3);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();

        const QRect headerBefore = g.horizontalHeader()->geometry();
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(g.verticalScrollBar()->value() > 0);
        QCOMPARE(g.horizontalHeader()->geometry(), headerBefore);
        QCOMPARE(g.horizontalHeader()->height(), 3 * g.rowHeight());
        // The first visible row below the header is a data row far down.
        QVERIFY(g.rowAt(0) > 100);

        // Each of the three bands is painted in the title colour, and its
        // text (short, at the left of a wide column) leaves the right end
        // plain.
        const QImage shot = g.grab().toImage();
        const QPoint origin = g.horizontalHeader()->mapTo(&g, QPoint(0, 0));
        const QColor title = g.palette().color(QPalette::Button);
        for (int band = 0; band < 3; ++band) {
            const QPoint p = origin + QPoint(180, band * g.rowHeight() + g.rowHeight() / 2);
            QCOMPARE(shot.pixelColor(p * shot.devicePixelRatio()).rgb(), title.rgb());
        }
        // The text of the first band is painted: some pixel at its left
        // differs from the plain title colour.
        bool inked = false;
        for (int x = 2; x < 40 && !inked; ++x)
            for (int y = 2; y < g.rowHeight() - 2 && !inked; ++y)
                inked = shot.pixelColor((origin + QPoint(x, y)) * shot.devicePixelRatio()).rgb() != title.rgb();
        QVERIFY(inked);
    }

    void currentRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fixedBefore");
        QTest::addColumn<int>("setRowTo");   // -1: leave the row alone
        QTest::addColumn<int>("rowsAfter");  // -1: leave the count alone
        QTest::addColumn<int>("fixedAfter"); // -1: leave the fixed rows alone
        QTest::addColumn<int>("expected");

        QTest::newRow("empty list: titles and one empty row") << 2 << 0 << -1 << -1 << 1 << 1;
        QTest::newRow("no fixed rows yet, first row current") << 5 << 0 << 0 << -1 << -1 << 0;
        QTest::newRow("fixing row 0 moves the current row below it") << 5 << 0 << 0 << -1 << 1 << 1;
        QTest::newRow("three title rows") << 8 << 0 << 1 << -1 << 3 << 3;
        QTest::newRow("a fixed row cannot be current") << 5 << 1 << 0 << -1 << -1 << 1;
        QTest::newRow("beyond the last row: the last row") << 5 << 1 << 100 << -1 << -1 << 4;
        QTest::newRow("rows cut away under the current row") << 10 << 1 << 8 << 2 << -1 << 1;
        QTest::newRow("rows added keep the current row") << 10 << 1 << 8 << 50 << -1 << 8;
        QTest::newRow("no rows at all") << 4 << 1 << 3 << 0 << -1 << 0;
    }
    void currentRow()
    {
        QFETCH(int, rows);
        QFETCH(int, fixedBefore);
        QFETCH(int, setRowTo);
        QFETCH(int, rowsAfter);
        QFETCH(int, fixedAfter);
        QFETCH(int, expected);

        StringGrid g;
        g.setColCount(20);
        g.setRowCount(rows);
        g.setFixedRows(fixedBefore);
        if (setRowTo >= 0)
            g.setRow(setRowTo);
        QSignalSpy changed(&g, &StringGrid::currentRowChanged);
        const int before = g.row();
        if (rowsAfter >= 0)
            g.setRowCount(rowsAfter);
        if (fixedAfter >= 0)
            g.setFixedRows(fixedAfter);
        QCOMPARE(g.row(), expected);
        // A change is announced once, with the new row; no change, no signal.
        if (expected != before) {
            QVERIFY(!changed.isEmpty());
            QCOMPARE(changed.last().at(0).toInt(), expected);
        } else {
            QVERIFY(changed.isEmpty());
        }
        // The view selects the same row once it catches up.
        QCoreApplication::processEvents();
        const int viewRows = g.model()->rowCount();
        if (viewRows > 0) {
            QCOMPARE(g.selectionModel()->currentIndex().row() + g.fixedRows(), expected);
            QVERIFY(g.selectionModel()->isRowSelected(expected - g.fixedRows(), QModelIndex()));
        }
    }

    void userPicksRowsWithMouseAndKeys()
    {
        StringGrid g;
        fillLikeAWindow(g, 20);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();

        QSignalSpy changed(&g, &StringGrid::currentRowChanged);
        QSignalSpy doubleClicked(&g, &StringGrid::cellDoubleClicked);

        // The fourth visible row below the title is grid row 4.
        const QPoint p = g.visualRect(g.model()->index(3, 2)).center();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(g.row(), 4);
        QCOMPARE(changed.last().at(0).toInt(), 4);
        QCOMPARE(g.cell(1, g.row()), QStringLiteral("04"));

        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.first().at(0).toInt(), 2);
        QCOMPARE(doubleClicked.first().at(1).toInt(), 4);

        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), 5);
        // Up from the first data row stays on it: the title row is not a row
        // to select.
        g.setRow(1);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.row(), 1);

        // Whole rows are selected.
        const QModelIndexList selected = g.selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 3);
        for (const QModelIndex& i : selected)
            QCOMPARE(i.row(), 0);
    }

    void columnWidths()
    {
        StringGrid g;
        fillLikeAWindow(g, 5);
        QCoreApplication::processEvents();
        QCOMPARE(g.colWidth(0), 30);
        QCOMPARE(g.colWidth(1), 100);
        QCOMPARE(g.colWidth(2), StringGrid::DefaultColWidth);
        QCOMPARE(g.horizontalHeader()->sectionSize(0), 30);
        QCOMPARE(g.horizontalHeader()->sectionSize(1), 100);
        QCOMPARE(g.horizontalHeader()->sectionSize(2), 64);

        // A refill (rows cut back, then grown) keeps the widths on screen.
        g.setRowCount(2);
        g.setRowCount(40);
        QCoreApplication::processEvents();
        QCOMPARE(g.horizontalHeader()->sectionSize(0), 30);
        QCOMPARE(g.horizontalHeader()->sectionSize(1), 100);

        // A width set on a view that is up to date shows at once.
        g.setColWidth(2, 250);
        QCOMPARE(g.horizontalHeader()->sectionSize(2), 250);
    }

    void columnsResizableByTheUserOnlyWhenAllowed()
    {
        StringGrid g;
        fillLikeAWindow(g, 2);
        QCoreApplication::processEvents();
        QCOMPARE(g.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);

        g.setColumnsResizable(true);
        QVERIFY(g.columnsResizable());
        QCOMPARE(g.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        // A border moved on the header becomes the column's width.
        g.horizontalHeader()->resizeSection(1, 140);
        QCOMPARE(g.colWidth(1), 140);
        g.setRowCount(2);
        g.setRowCount(10);
        QCoreApplication::processEvents();
        QCOMPARE(g.horizontalHeader()->sectionSize(1), 140);
    }

    void columnAlignment()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(3);
        g.setFixedRows(1);
        g.setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        QCoreApplication::processEvents();
        const auto align = [&g](int col) {
            return g.model()->index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        };
        QCOMPARE(align(2), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(align(1), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(g.colAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
    }

    // Filling row by row tells the view once, not once per cell or per row.
    void viewHearsOfAFillOnce()
    {
        StringGrid g;
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();

        QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
        fillLikeAWindow(g, 2000);
        QCOMPARE(resets.size() + changes.size() + inserts.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(g.model()->rowCount(), 2000);
        QCOMPARE(g.model()->index(1999, 2).data().toString(), QStringLiteral("คณะที่ 2000"));

        // Writing texts only (no new rows) is one change for the lot.
        for (int r = 1; r <= 2000; ++r)
            g.setCell(2, r, QStringLiteral("ใหม่"));
        QCoreApplication::processEvents();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(g.model()->index(1999, 2).data().toString(), QStringLiteral("ใหม่"));
    }

    // Input reaching the view before the event loop has run finds the view
    // already up to date.
    void inputRightAfterAFillSeesTheNewRows()
    {
        StringGrid g;
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();

        fillLikeAWindow(g, 30);
        // No event loop in between: the click itself brings the view up to date.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(50, g.rowHeight() * 2 + g.rowHeight() / 2));
        QCOMPARE(g.row(), 3);
    }
};

QTEST_MAIN(TestStringGrid)
#include "test_stringgrid.moc"
