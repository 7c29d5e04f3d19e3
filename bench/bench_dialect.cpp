// The dialect layer on long input: translation time per term of a run of
// + and - must stay flat as the run grows (the translation is linear), and
// a statement of the usual size must stay cheap, since batches that hold a
// text literal are translated on every run. Needs no database.
#include "platform/db/dialect.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

namespace dialect = ld::db::dialect;

// SELECT 1+1+...: each run differs by a comment so that no cache answers.
void BM_TranslateRun(benchmark::State& state)
{
    const qsizetype terms = qsizetype(state.range(0));
    const QString text = QStringLiteral("SELECT 1") + QStringLiteral("+1").repeated(terms - 1);
    int n = 0;
    for (auto _ : state) {
        const QString unique = text + QStringLiteral("\n-- run %1").arg(++n);
        benchmark::DoNotOptimize(dialect::translate(unique).statements.size());
    }
    state.counters["ns_per_term"] =
        benchmark::Counter(double(terms), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A report statement of the usual size, holding text literals.
void BM_TranslateReportStatement(benchmark::State& state)
{
    const QString text = QStringLiteral(
        "DECLARE @d date = '2024-03-18'\n"
        "select M.Profit_code, M.Contract_id, M.loan_emp_name\n"
        ",sum(M.loan_money)-isnull(sum(R.Receiived_Money),0) -sum(M.loan_deega_money)  as Amount_Money\n"
        ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2\n"
        ",iif(DATEDIFF(DAY, M.loan_due_date, @d)<0,0,DATEDIFF(DAY, M.loan_due_date, @d)) as num_loandate\n"
        "FROM TLD_Main_LoanDebtor M LEFT JOIN (SELECT Contract_id, SUM(Amount_received) AS Receiived_Money "
        "FROM TLD_Received GROUP BY Contract_id) R ON M.Contract_id = R.Contract_id\n"
        "WHERE M.Profit_code = 'P1' AND SUBSTRING(M.date_entry,7,4)+SUBSTRING(M.date_entry,4,2)+SUBSTRING(M.date_entry,1,2) <= '25670318'\n"
        "GROUP BY M.Profit_code, M.Contract_id, M.loan_emp_name, M.loan_date, M.loan_due_date\n"
        "ORDER BY M.Contract_id");
    for (auto _ : state)
        benchmark::DoNotOptimize(dialect::translate(text).statements.size());
}

} // namespace

BENCHMARK(BM_TranslateRun)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateReportStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
