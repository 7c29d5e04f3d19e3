// Filling a string grid the way the report windows do: column count, row
// count, then every cell one by one, with texts like a contract list (running
// numbers, contract numbers, Thai names, BE dates, money), then one turn of
// the event loop so that the shown grid catches up.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_grid_fill
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Each row makeRows builds holds exactly this many texts, and both fills read row[c] for every c
// below it.
constexpr int Cols = 20;

// The texts of the rows, made once with a fixed seed so that every run fills
// the same cells.
std::vector<QStringList> makeRows(int rows)
{
    static const QStringList firstNames = {
        QStringLiteral("สมชาย"), QStringLiteral("สมหญิง"), QStringLiteral("วิไลวรรณ"),
        QStringLiteral("ประเสริฐ"), QStringLiteral("เกศินี"), QStringLiteral("ไพโรจน์"),
        QStringLiteral("แสงเดือน"), QStringLiteral("อำนาจ")};
    static const QStringList lastNames = {
        QStringLiteral("ใจดี"), QStringLiteral("ศรีสุข"), QStringLiteral("แก้วมณี"),
        QStringLiteral("บุญมา"), QStringLiteral("โพธิ์ทอง"), QStringLiteral("เจริญผล")};
    static const QStringList departments = {
        QStringLiteral("ภาควิชาคณิตศาสตร์"), QStringLiteral("กองคลัง"),
        QStringLiteral("สำนักหอสมุด"), QStringLiteral("คณะวิศวกรรมศาสตร์"),
        QStringLiteral("โรงพยาบาลมหาวิทยาลัย")};

    // A fixed seed gives the same sequence on every call, so both benchmarks fill the same texts
    // in their first rows.
    QRandomGenerator rng(20240318);
    auto money = [&rng] {
        // Amounts from 100 to 49,999,999 satang, that is 1.00 to 499,999.99, written with English
        // thousands separators: 12345678 becomes 123,456.78.
        const qint64 satang = rng.bounded(100, 500'000'00);
        return QLocale(QLocale::English).toString(double(satang) / 100.0, 'f', 2);
    };
    // Upper bounds are exclusive: day 01 to 28, month 01 to 12, year 2560 to 2567, each behind an
    // apostrophe, for example '07/03/2565.
    auto date = [&rng] {
        return QStringLiteral("'%1/%2/%3")
            .arg(rng.bounded(1, 29), 2, 10, QLatin1Char('0'))
            .arg(rng.bounded(1, 13), 2, 10, QLatin1Char('0'))
            .arg(rng.bounded(2560, 2568));
    };

    std::vector<QStringList> out;
    out.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        row.reserve(Cols);
        // The contract number pairs r modulo 100 with one of eight years: r = 123 gives 23/2563.
        row << QString::number(r)
            << QStringLiteral("%1/%2").arg(r % 100, 2, 10, QLatin1Char('0')).arg(2560 + r % 8)
            << QStringLiteral("%1").arg(rng.bounded(1, 30), 2, 10, QLatin1Char('0'))
            << QStringLiteral("1%1").arg(rng.bounded(1000, 9999))
            << QStringLiteral("N")
            << QStringLiteral("%1").arg(rng.bounded(1, 120))
            << date() << date() << date()
            << money()
            << QString(firstNames[rng.bounded(firstNames.size())] + QLatin1Char(' ')
                       + lastNames[rng.bounded(lastNames.size())])
            << date()
            << departments[rng.bounded(departments.size())]
            << money() << money() << money() << money()
            << QStringLiteral("เดินทางไปราชการ ณ กรุงเทพมหานคร")
            << QStringLiteral("A")
            << QStringLiteral("10%1").arg(rng.bounded(100, 999));
        out.push_back(std::move(row));
    }
    return out;
}

void BM_FillGrid(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::vector<QStringList> data = makeRows(rows);

    // Shown and given one event-loop turn before timing, so the first show is not measured.
    ld::ui::StringGrid grid;
    grid.resize(1200, 700);
    grid.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        grid.setColCount(Cols);
        // The header row and every data row are made at once, before any cell is set.
        grid.setRowCount(rows + 1);
        for (int c = 0; c < Cols; ++c)
            grid.setCell(c, 0, QStringLiteral("หัวข้อ %1").arg(c));
        for (int r = 0; r < rows; ++r) {
            const QStringList& row = data[r];
            for (int c = 0; c < Cols; ++c)
                grid.setCell(c, r + 1, row[c]);
        }
        // The header becomes fixed only after filling; the event-loop turn that follows makes the
        // repaint part of the timed work.
        grid.setFixedRows(1);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.model()->rowCount());

        // Shrinking back to two rows untimed makes each pass grow the grid from the same size.
        state.PauseTiming();
        grid.setRowCount(2);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Items are the data cells per pass; the header cells are not counted.
    state.SetItemsProcessed(state.iterations() * rows * Cols);
}
// Run at 1000 and 100,000 rows; the row-by-row fill runs only at 100,000.
BENCHMARK(BM_FillGrid)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same, growing the grid one row at a time as the list windows do.
void BM_FillGridRowByRow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const std::vector<QStringList> data = makeRows(rows);

    ld::ui::StringGrid grid;
    grid.resize(1200, 700);
    grid.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        grid.setColCount(Cols);
        // Starts from the header and one blank row; each pass then grows the grid by one row
        // before filling it, so row r + 1 always exists when written and the grid ends with rows +
        // 1 rows, as in BM_FillGrid.
        grid.setRowCount(2);
        for (int c = 0; c < Cols; ++c) {
            grid.setCell(c, 0, QStringLiteral("หัวข้อ %1").arg(c));
            grid.setCell(c, 1, QString());
        }
        for (int r = 0; r < rows; ++r) {
            grid.setRowCount(r + 2);
            const QStringList& row = data[r];
            for (int c = 0; c < Cols; ++c)
                grid.setCell(c, r + 1, row[c]);
        }
        grid.setFixedRows(1);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.model()->rowCount());

        state.PauseTiming();
        grid.setRowCount(2);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * Cols);
}
BENCHMARK(BM_FillGridRowByRow)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Needs no database; the QApplication must exist before either benchmark makes its grid.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
