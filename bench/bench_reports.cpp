// Report 3 (stored repaid totals against the repayment rows) and the loan
// inquiry on a university-sized database: each statement through the
// program's database layer beside the same translated statement run by
// SQLite alone, the grid filling, and the whole "show data" button.
//
// The inquiry is timed with its default criterion (contracts not yet fully
// repaid) and with no criterion at all (every contract); its detail panel
// (contract, repayments, inspections of one contract) is timed as a whole.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_reports
#include "bench_common.h"

#include "contracts/ContractListGrid.h"
#include "platform/ui/StringGrid.h"
#include "reports/UQuery_LoandDebt.h"
#include "reports/URep_Receipt_Transaction.h"

#include <QApplication>
#include <QCheckBox>

namespace {

using namespace ld;

// ------------------------------------------------------------------ report 3

reports::TfrmRep_Receipt_Transaction& report3()
{
    // One report 3 window for the whole process, built lazily and kept shown. Both the statement
    // capture and the window timing use it.
    static auto* w = [] {
        auto* win = new reports::TfrmRep_Receipt_Transaction(bench::connection());
        win->resize(1366, 768);
        win->show();
        QCoreApplication::processEvents();
        return win;
    }();
    return *w;
}

// The text is taken from the window itself: one press builds and opens ADOQuery1, and its text is
// kept in the static. The press therefore happens on the first call only, and every later
// benchmark reuses exactly what the window built.
QString report3Statement()
{
    static const QString text = [] {
        report3().Button1Click();
        QCoreApplication::processEvents();
        return report3().ADOQuery1->text();
    }();
    return text;
}

// --------------------------------------------------------------- the inquiry

reports::TfrmQuery_LoandDebt& inquiry(bool notRepaidOnly)
{
    // One inquiry window serves both criteria. Every call, the first included, sets CheckBox9
    // after the static exists, so the checkbox always holds the last caller's choice; callers must
    // fetch the window through here before pressing the button.
    static auto* w = [] {
        auto* win = new reports::TfrmQuery_LoandDebt(bench::connection());
        win->resize(1366, 768);
        win->show();
        QCoreApplication::processEvents();
        return win;
    }();
    w->CheckBox9->setChecked(notRepaidOnly);
    return *w;
}

QString inquiryStatement(bool notRepaidOnly)
{
    // One cached text per criterion, index 1 for not-repaid-only. An empty string means the text
    // has not been captured yet.
    static QString texts[2];
    QString& t = texts[notRepaidOnly ? 1 : 0];
    if (t.isEmpty()) {
        reports::TfrmQuery_LoandDebt& w = inquiry(notRepaidOnly);
        w.Button1Click();
        QCoreApplication::processEvents();
        t = w.ADOQuery1->text();
        // Closing the query and re-preparing the grid undo the capture press. The window then
        // starts its timed runs in the state that the paused resets restore.
        w.ADOQuery1->close();
        entry::prepareContractListGrid(w.StringGrid1, entry::ContractListColumn4::vendorId());
        QCoreApplication::processEvents();
    }
    return t;
}

// ------------------------------------------------------------------- timings

void statementLayer(benchmark::State& state, const QString& text)
{
    // Each pass closes, clears, re-adds and reopens one query, so the layer's whole open path is
    // timed. The last open's row count becomes "rows".
    db::Query q(bench::connection());
    for (auto _ : state) {
        q.close();
        q.clear();
        q.add(text);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.counters["rows"] = q.recordCount();
}

void statementSqlite(benchmark::State& state, const QString& text)
{
    // The text is translated once, outside the loop, and run is given no parameters. The figure
    // therefore excludes translation.
    const std::string sql = bench::translated(text);
    bench::PlainSqlite plain;
    std::int64_t rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = plain.run(sql));
    state.counters["rows"] = double(rows);
}

// The statement is fetched inside the benchmark, so whichever benchmark runs first pays for the
// capture press, outside its timed loop.
void BM_Report3Layer(benchmark::State& state) { statementLayer(state, report3Statement()); }
void BM_Report3Sqlite(benchmark::State& state) { statementSqlite(state, report3Statement()); }

// The whole button: statement, result and the 8-column grid.
void BM_Report3Window(benchmark::State& state)
{
    // Called only for its side effect: the capture press has happened before timing, so the first
    // timed pass is not the window's first press.
    report3Statement();
    reports::TfrmRep_Receipt_Transaction& w = report3();
    for (auto _ : state) {
        w.Button1Click();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid1->rowCount());
    }
    // The grid's first row is left out of the count.
    state.counters["rows"] = w.StringGrid1->rowCount() - 1;
}

void BM_InquiryLayer(benchmark::State& state, bool notRepaidOnly)
{
    statementLayer(state, inquiryStatement(notRepaidOnly));
}
void BM_InquirySqlite(benchmark::State& state, bool notRepaidOnly)
{
    statementSqlite(state, inquiryStatement(notRepaidOnly));
}

// The query is opened once, outside the loop, and each pass fills the grid from that same open
// result. Only filling and painting are timed.
void BM_InquiryGridFill(benchmark::State& state, bool notRepaidOnly)
{
    db::Query q(bench::connection());
    q.add(inquiryStatement(notRepaidOnly));
    q.open();
    // The same fourth-column choice goes to prepare and fill, the one inquiryStatement uses for
    // the window's grid.
    const auto column4 = entry::ContractListColumn4::vendorId();
    ui::StringGrid grid;
    grid.resize(1366, 600);
    grid.show();
    entry::prepareContractListGrid(&grid, column4);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const QStringList profits = entry::fillContractListGrid(&grid, q, column4);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(profits.size());
        state.counters["rows"] = grid.rowCount() - 1;

        // With timing paused, the grid is reset to its empty layout, so every timed fill starts
        // from an empty grid like the first.
        state.PauseTiming();
        entry::prepareContractListGrid(&grid, column4);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_InquiryWindow(benchmark::State& state, bool notRepaidOnly)
{
    inquiryStatement(notRepaidOnly);
    reports::TfrmQuery_LoandDebt& w = inquiry(notRepaidOnly);
    for (auto _ : state) {
        w.Button1Click();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid1->rowCount());
        state.counters["rows"] = w.StringGrid1->rowCount() - 1;

        state.PauseTiming();
        // Between passes the window's query is closed and its grid emptied, untimed, so each timed
        // press starts as a fresh search.
        w.ADOQuery1->close();
        entry::prepareContractListGrid(w.StringGrid1, entry::ContractListColumn4::vendorId());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The detail panel of the first listed contract of the clerk's profit
// centre: its row, its repayment rows and its inspection records.
void BM_InquiryDetail(benchmark::State& state)
{
    // The detail panel is timed only under the not-repaid criterion, after one untimed listing
    // press.
    inquiryStatement(true);
    reports::TfrmQuery_LoandDebt& w = inquiry(true);
    w.Button1Click();
    QCoreApplication::processEvents();
    const QStringList profits = w.listedProfitCodes();
    // indexOf gives -1 when the clerk's profit code is not listed, which selects row 0. A code at
    // list position 0 selects grid row 1, the row below the first.
    const int index = int(profits.indexOf(session().Profit_code));
    w.StringGrid1->setRow(index + 1);
    for (auto _ : state) {
        // Only the detail button is timed; the selected row stays the same for every pass.
        w.btnShow_DetailClick();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid3->rowCount());
    }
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
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("report3/statement_layer", BM_Report3Layer)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("report3/statement_sqlite", BM_Report3Sqlite)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("report3/window", BM_Report3Window)->Unit(kMillisecond);
    struct Variant {
        const char* name;
        bool notRepaidOnly;
    };
    // Each criterion registers four benchmarks, named for example "inquiry/not_repaid/grid_fill".
    for (const Variant v : {Variant{"not_repaid", true}, Variant{"all", false}}) {
        const std::string n = std::string("inquiry/") + v.name;
        benchmark::RegisterBenchmark((n + "/statement_layer").c_str(), BM_InquiryLayer, v.notRepaidOnly)
            ->Unit(kMillisecond);
        benchmark::RegisterBenchmark((n + "/statement_sqlite").c_str(), BM_InquirySqlite, v.notRepaidOnly)
            ->Unit(kMillisecond);
        benchmark::RegisterBenchmark((n + "/grid_fill").c_str(), BM_InquiryGridFill, v.notRepaidOnly)
            ->Unit(kMillisecond);
        benchmark::RegisterBenchmark((n + "/window").c_str(), BM_InquiryWindow, v.notRepaidOnly)
            ->Unit(kMillisecond);
    }
    // The detail panel is registered once, not once per criterion.
    benchmark::RegisterBenchmark("inquiry/detail/window", BM_InquiryDetail)->Unit(kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
