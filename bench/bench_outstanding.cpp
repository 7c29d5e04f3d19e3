// The outstanding-advance reports on a university-sized database: report
// 1.1-2 (both tabs), report 1.3 (all departments) and report 1.4-5 (at most 30
// days overdue), each statement through the program's database layer beside
// the same translated statement run by SQLite alone, and each whole "show
// data" button (statements, results and grids).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_outstanding
#include "bench_common.h"

#include "platform/db/Query.h"
#include "platform/ui/StringGrid.h"
#include "reports/OutstandingStatements.h"
#include "reports/URep_Dept_LoanDeb.h"
#include "reports/URep_Loandebt_QVQP.h"
#include "reports/URep_NumdayLoan_More_Less.h"

#include <QApplication>
#include <cstdio>

namespace {

using namespace ld;

// The clerk's processing date: the last day of the data set.
reports::ProcessDate processDate()
{
    // The date comes from the logged-in session, so it is only valid after bench::logInClerk in
    // main. Each statement builder calls this again rather than keeping one value.
    return reports::ProcessDate::parse(session().Today_BE);
}

// Lets a report's builder append its statement to an empty query on the shared connection, then
// returns the text without opening the query. The timings below therefore run finished text and
// never time how it was assembled.
QString statementText(const std::function<void(db::Query&)>& build)
{
    db::Query q(bench::connection());
    build(q);
    return q.text();
}

// The two tabs of report 1.1-2 use the same builder and differ only in this UnitTab argument.
QString unitStatement(reports::UnitTab tab)
{
    return statementText([&](db::Query& q) { reports::addOutstandingByUnit(q, tab, processDate()); });
}
QString contractStatement()
{
    // The empty optional as the last argument is the call that main labels report_1_3/all.
    return statementText([](db::Query& q) { reports::addOutstandingByContract(q, processDate(), std::nullopt); });
}
QString daysStatement()
{
    return statementText([](db::Query& q) {
        // AtMost with 30 is the case that main names at_most_30; the last argument is left empty,
        // as for report 1.3.
        reports::addOutstandingByDays(q, processDate(), reports::DayFilter::AtMost, 30, std::nullopt);
    });
}

// Each pass closes, clears, refills and reopens the same query, so the figure covers the layer's
// whole path from add to open, not only SQLite's run. The row count of the last open becomes the
// "rows" counter.
void statementLayer(benchmark::State& state, const QString& text)
{
    db::Query q(bench::connection());
    for (auto _ : state) {
        // The previous pass left the query open, and add appends lines to the text, so both close
        // and clear are needed before the text is added again.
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
    // Translation happens once, before the loop, so this figure excludes it. The translated
    // parameters are handed to each run together with the SQL.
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
    // The function-local static gives one window per report type for the whole process, built on
    // first use and never deleted. It stays shown between benchmarks, so later runs pay for
    // neither construction nor first paint.
    static W* w = [] {
        auto* win = new W(bench::connection());
        win->resize(1366, 768);
        win->show();
        // One turn of the event loop lets the new window paint before any timing starts.
        QCoreApplication::processEvents();
        return win;
    }();
    return *w;
}

template <typename W>
void wholeButton(benchmark::State& state)
{
    W& w = window<W>();
    for (auto _ : state) {
        // The button runs the statement, the result and the grid; processEvents lets the grid
        // paint, so each pass is what the user waits for.
        w.Button1Click();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid1->rowCount());
    }
    // This reports the grid's full rowCount, without the minus one that bench_reports and
    // bench_peak subtract.
    state.counters["grid_rows"] = w.StringGrid1->rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both calls must come before the statements array, because building the statements reads the
    // session's date and uses the connection.
    bench::requireDatabase();
    bench::logInClerk();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    using benchmark::kMillisecond;
    struct Statement {
        const char* name;
        QString text;
    };
    // The statements are built once, before registration, so both timings under one name run the
    // same text.
    const Statement statements[] = {
        {"report_1_1_2/qv", unitStatement(reports::UnitTab::QV)},
        {"report_1_1_2/qp", unitStatement(reports::UnitTab::QP)},
        {"report_1_3/all", contractStatement()},
        {"report_1_4_5/at_most_30", daysStatement()},
    };
    // LD_BENCH_PRINT=1 prints the statements (to read their query plans) and stops.
    if (qEnvironmentVariableIsSet("LD_BENCH_PRINT")) {
        for (const Statement& s : statements)
            std::printf("-- %s\n%s\n-- translated\n%s\n\n", s.name, qPrintable(s.text),
                        qPrintable(db::dialect::translate(s.text).statements.front().sql));
        return 0;
    }
    for (const Statement& s : statements) {
        const std::string n = s.name;
        // Suffixes keep the layer and SQLite figures of one report side by side, for example
        // "report_1_3/all/statement_layer".
        benchmark::RegisterBenchmark((n + "/statement_layer").c_str(), statementLayer, s.text)->Unit(kMillisecond);
        benchmark::RegisterBenchmark((n + "/statement_sqlite").c_str(), statementSqlite, s.text)->Unit(kMillisecond);
    }
    // Each window benchmark instantiates wholeButton with a different window type, so each type
    // gets its own static window.
    benchmark::RegisterBenchmark("report_1_1_2/window", wholeButton<reports::TfrmRep_Loandebt_QVQP>)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("report_1_3/window", wholeButton<reports::TfrmRep_Dept_LoanDeb>)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("report_1_4_5/window", wholeButton<reports::TfrmRep_NumdayLoan_More_Less>)
        ->Unit(kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
