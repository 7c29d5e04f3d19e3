// The worksheet export of the loan inquiry's contract list with every
// contract listed (100,000 rows x 20 columns), beside libxlsxwriter writing
// the same cell values with no formatting at all.
//
// Both write a file to a temporary folder; the program's export is timed
// from the filled grid to the closed file (laying the sheet out and saving
// it), the plain writer from values already typed and encoded to the closed
// file. Both use libxlsxwriter's constant-memory mode. The file sizes are
// reported as counters.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_export
#include "bench_common.h"

#include "bench_export_grid.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace ld;

void BM_ExportProgram(benchmark::State& state)
{
    const ui::StringGrid& grid = bench::contractListGrid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        bench::exportProgram(grid, path);
        state.PauseTiming();
        state.counters["file_bytes"] = double(QFileInfo(path).size());
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["rows"] = grid.rowCount() - 1;
}

// The program's export without writing the file: the sheet laid out in
// memory only, to tell the layout from the writing.
void BM_ExportLayoutOnly(benchmark::State& state)
{
    const ui::StringGrid& grid = bench::contractListGrid();
    for (auto _ : state) {
        sheet::WorkbookWriter book;
        reports::layOutWorksheet(book, reports::GridTable(grid), reports::TfrmQuery_LoandDebt::sheetLayout());
        benchmark::DoNotOptimize(book.lastRow());
    }
}

void BM_ExportPlain(benchmark::State& state)
{
    const bench::PlainCells cells = bench::plainCells(bench::contractListGrid());
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("plain.xlsx")).toStdString();
    for (auto _ : state) {
        bench::exportPlain(cells, path);
        state.PauseTiming();
        state.counters["file_bytes"] = double(QFileInfo(QString::fromStdString(path)).size());
        QFile::remove(QString::fromStdString(path));
        state.ResumeTiming();
    }
    state.counters["rows"] = cells.rows - 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::requireDatabase();
    bench::logInClerk();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("export/program", BM_ExportProgram)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/layout_only", BM_ExportLayoutOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/plain_libxlsxwriter", BM_ExportPlain)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
