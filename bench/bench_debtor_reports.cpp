// The register and status reports on a university-sized database: report 1.6
// (contracts lent in a month and in a year), 1.7 (repayments received in a
// month and in a year), 1.8 (overdue contracts one by one), 1.9 (outstanding
// by department) and 1.10 (every contract's status). Each statement through
// the program's database layer beside the same translated statement run by
// SQLite alone, each whole "show data" button (statement, grid and paint),
// and the export of the grid it leaves beside libxlsxwriter writing the same
// values with no formatting.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_debtor_reports
#include "bench_common.h"

#include "bench_debtor_windows.h"
#include "bench_export_grid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using namespace ld;
using reports::TfrmRep_Entry_DeptLoan;
using reports::TfrmRep_Individual_debtor;
using reports::TfrmRep_LoanDebt_Less_Equal_More;
using reports::TfrmRep_LoanDebt_Less_Equal_More_Detail;
using reports::TfrmRep_Receipt_Month;

// The clerk's processing date: the last day of the data set.
reports::ProcessDate processDate()
{
    // Parsed from the session's Buddhist-era date, so logInClerk must have run first; main calls
    // it before this, giving 31/12/2567.
    return reports::ProcessDate::parse(session().Today_BE);
}

// Lets a report's own addStatement build its statement on a query that is never opened and keeps
// only the text, so both statement benchmarks run what the window itself would send.
QString statementText(const std::function<void(db::Query&)>& build)
{
    db::Query q(bench::connection());
    build(q);
    return q.text();
}

void statementLayer(benchmark::State& state, const QString& text)
{
    // One query on the shared connection serves every iteration: closing, clearing and re-adding
    // the text before each open makes every pass run the statement again rather than reuse an open
    // result. The last row count becomes the rows counter, to set beside statement_sqlite's.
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
    // Translation runs once before the loop, so only preparing, binding the translated parameters
    // in order and stepping every row are timed; the plain connection lives only for this
    // benchmark.
    const db::dialect::TranslatedStatement t = bench::translatedWithParams(text);
    const std::string sql = t.sql.toStdString();
    bench::PlainSqlite plain;
    std::int64_t rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = plain.run(sql, t.params));
    state.counters["rows"] = double(rows);
}

template <typename W>
W& window()
{
    // One window per report type, opened on first use and kept for the whole process, so a
    // report's window and export benchmarks share the same grid.
    static W* w = bench::openReportWindow<W>();
    return *w;
}

template <typename W>
void wholeButton(benchmark::State& state)
{
    W& w = window<W>();
    // Each pass times the button and one turn of the event loop, so the grid's repaint is counted;
    // grid_rows includes the header row, unlike the export counters.
    for (auto _ : state) {
        bench::showData(w);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid1->rowCount());
    }
    state.counters["grid_rows"] = w.StringGrid1->rowCount();
}

// The grid the button left, written with the window's sheet layout up to the
// closed file. The window's button runs once before, untimed, when no
// earlier benchmark filled it.
template <typename W>
W& filledWindow()
{
    W& w = window<W>();
    // One row or fewer means only the header is there, as when a filter runs an export without the
    // window benchmark before it.
    if (w.StringGrid1->rowCount() <= 1) {
        bench::showData(w);
        QCoreApplication::processEvents();
    }
    return w;
}

template <typename W>
void exportProgram(benchmark::State& state)
{
    W& w = filledWindow<W>();
    // The layout is read once, untimed; the file size and the removal happen with timing paused,
    // so each timed pass writes a new file from nothing.
    const reports::SheetLayout layout = bench::layoutOf(w);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        bench::exportProgram(*w.StringGrid1, layout, path);
        state.PauseTiming();
        state.counters["file_bytes"] = double(QFileInfo(path).size());
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["rows"] = w.StringGrid1->rowCount() - 1;
}

template <typename W>
void exportPlain(benchmark::State& state)
{
    // Cells are typed and encoded before the loop, so the timed part is libxlsxwriter's writing
    // alone.
    const bench::PlainCells cells = bench::plainCells(*filledWindow<W>().StringGrid1);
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

template <typename W>
void registerWindow(const std::string& key)
{
    using benchmark::kMillisecond;
    // Registered in this order, so without a filter the window benchmark fills the grid that both
    // exports then reuse.
    benchmark::RegisterBenchmark((key + "/window").c_str(), wholeButton<W>)->Unit(kMillisecond);
    benchmark::RegisterBenchmark((key + "/export_program").c_str(), exportProgram<W>)->Unit(kMillisecond);
    benchmark::RegisterBenchmark((key + "/export_plain").c_str(), exportPlain<W>)->Unit(kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exits with status 2 when the database file is absent, before any benchmark flag is read.
    bench::requireDatabase();
    bench::logInClerk();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    using benchmark::kMillisecond;
    using Due = TfrmRep_LoanDebt_Less_Equal_More_Detail::DueState;
    using DetailBasis = TfrmRep_LoanDebt_Less_Equal_More_Detail::Basis;
    using SummaryBasis = TfrmRep_LoanDebt_Less_Equal_More::Basis;
    const reports::ProcessDate date = processDate();
    // With a typed date of the form dd/mm/yyyy, such as 31/12/2567, right(4) gives 2567 and mid(3,
    // 7) gives 12/2567, the year and month the 1.6 and 1.7 statements are built for.
    const QString year = date.typed.right(4);
    const QString month = date.typed.mid(3, 7);
    struct Statement {
        const char* name;
        QString text;
    };
    // Built once before registration; each name gives a statement_layer and a statement_sqlite
    // benchmark on the same text.
    const Statement statements[] = {
        {"report_1_6/month", statementText([&](db::Query& q) {
             TfrmRep_Entry_DeptLoan::addStatement(q, reports::LoanPeriod::read(reports::LoanPeriod::Month, {}, month, {}));
         })},
        {"report_1_6/year", statementText([&](db::Query& q) {
             TfrmRep_Entry_DeptLoan::addStatement(q, reports::LoanPeriod::read(reports::LoanPeriod::Year, {}, {}, year));
         })},
        {"report_1_7/month", statementText([&](db::Query& q) {
             TfrmRep_Receipt_Month::addStatement(q, {reports::ReceiptPeriod::Month, month});
         })},
        {"report_1_7/year", statementText([&](db::Query& q) {
             TfrmRep_Receipt_Month::addStatement(q, {reports::ReceiptPeriod::Year, year});
         })},
        {"report_1_8/overdue_stored", statementText([&](db::Query& q) {
             TfrmRep_LoanDebt_Less_Equal_More_Detail::addStatement(q, date, Due::Overdue, DetailBasis::Stored);
         })},
        {"report_1_8/overdue_dated", statementText([&](db::Query& q) {
             TfrmRep_LoanDebt_Less_Equal_More_Detail::addStatement(q, date, Due::Overdue, DetailBasis::Dated);
         })},
        {"report_1_9/stored", statementText([&](db::Query& q) {
             TfrmRep_LoanDebt_Less_Equal_More::addStatement(q, date, SummaryBasis::Stored);
         })},
        {"report_1_9/dated", statementText([&](db::Query& q) {
             TfrmRep_LoanDebt_Less_Equal_More::addStatement(q, date, SummaryBasis::Dated);
         })},
        {"report_1_10/all", statementText([&](db::Query& q) {
             TfrmRep_Individual_debtor::addStatement(q, date, std::nullopt, std::nullopt);
         })},
    };
    // LD_BENCH_PRINT=1 prints the statements (to read their query plans) and stops.
    if (qEnvironmentVariableIsSet("LD_BENCH_PRINT")) {
        // translatedWithParams throws when a text becomes more than one statement, which ends the
        // printing.
        for (const Statement& s : statements)
            std::printf("-- %s\n%s\n-- translated\n%s\n\n", s.name, qPrintable(s.text),
                        qPrintable(bench::translatedWithParams(s.text).sql));
        return 0;
    }
    // LD_BENCH_PLAN=1 prints SQLite's query plan of each translated statement and stops.
    if (qEnvironmentVariableIsSet("LD_BENCH_PLAN")) {
        bench::PlainSqlite plain;
        for (const Statement& s : statements) {
            std::printf("-- %s\n", s.name);
            // SQLite's EXPLAIN QUERY PLAN rows hold the node id, its parent id and the detail text
            // in columns 0, 1 and 3; a statement that fails to prepare prints SQLite's message and
            // the loop moves on.
            const std::string sql = "EXPLAIN QUERY PLAN " + bench::translatedWithParams(s.text).sql.toStdString();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(plain.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                std::printf("%s\n", sqlite3_errmsg(plain.handle()));
                continue;
            }
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("%d %d %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
        }
        return 0;
    }
    for (const Statement& s : statements) {
        const std::string n = s.name;
        benchmark::RegisterBenchmark((n + "/statement_layer").c_str(), statementLayer, s.text)->Unit(kMillisecond);
        benchmark::RegisterBenchmark((n + "/statement_sqlite").c_str(), statementSqlite, s.text)->Unit(kMillisecond);
    }
    // Registered after the statement benchmarks, so they run after them; each window opens only
    // when its first benchmark runs.
    registerWindow<TfrmRep_Entry_DeptLoan>("report_1_6");
    registerWindow<TfrmRep_Receipt_Month>("report_1_7");
    registerWindow<TfrmRep_LoanDebt_Less_Equal_More_Detail>("report_1_8");
    registerWindow<TfrmRep_LoanDebt_Less_Equal_More>("report_1_9");
    registerWindow<TfrmRep_Individual_debtor>("report_1_10");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
