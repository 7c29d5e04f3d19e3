// The contract search of the loan register on a university-sized database:
// the statement through the program's database layer beside the same
// translated statement run by SQLite alone, the filling of the contract list
// grid from the open result, and the whole "show data" button.
//
// Two searches: no filter (every contract, newest number first) and the
// month-of-entry filter (the contracts recorded in December 2567).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_search
#include "bench_common.h"

#include "contracts/ContractListGrid.h"
#include "entry/UEntry_LoanDebtor.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

namespace {

using namespace ld;

struct Search {
    const char* name;
    bool monthFilter;
};
const Search kSearches[] = {{"no_filter", false}, {"month_filter", true}};

// The register window with its search boxes set as a clerk would set them.
entry::TfrmEntry_LoanDebtor& window(bool monthFilter)
{
    static entry::TfrmEntry_LoanDebtor* w = [] {
        auto* win = new entry::TfrmEntry_LoanDebtor(bench::connection());
        win->resize(1366, 768);
        win->show();
        return win;
    }();
    w->CheckBox1->setChecked(false);
    w->CheckBox2->setChecked(false);
    w->CheckBox3->setChecked(false);
    w->RadioButton1->setChecked(!monthFilter);
    w->RadioButton3->setChecked(monthFilter);
    w->edtMonth_Year_entry2->setText(QStringLiteral("12/2567"));
    return *w;
}

// The statement text the window builds for the search, taken from the
// window itself after one press of the button.
QString statementText(bool monthFilter)
{
    static QString texts[2];
    QString& t = texts[monthFilter ? 1 : 0];
    if (t.isEmpty()) {
        entry::TfrmEntry_LoanDebtor& w = window(monthFilter);
        w.btnShow_DataClick();
        QCoreApplication::processEvents();
        t = w.ADOQuery1->text();
        w.ADOQuery1->close();
        entry::prepareContractListGrid(w.StringGrid1);
        QCoreApplication::processEvents();
    }
    return t;
}

void BM_StatementLayer(benchmark::State& state, bool monthFilter)
{
    const QString text = statementText(monthFilter);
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

void BM_StatementSqlite(benchmark::State& state, bool monthFilter)
{
    const std::string sql = bench::translated(statementText(monthFilter));
    bench::PlainSqlite plain;
    std::int64_t rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = plain.run(sql));
    state.counters["rows"] = double(rows);
}

void BM_GridFill(benchmark::State& state, bool monthFilter)
{
    db::Query q(bench::connection());
    q.add(statementText(monthFilter));
    q.open();
    ui::StringGrid grid;
    grid.resize(1366, 600);
    grid.show();
    entry::prepareContractListGrid(&grid);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const QStringList profits = entry::fillContractListGrid(&grid, q);
        // One turn of the event loop: the view catches up and paints.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(profits.size());
        state.counters["rows"] = grid.rowCount() - 1;

        state.PauseTiming();
        entry::prepareContractListGrid(&grid);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The whole button: statement, result and grid, as the clerk waits for it.
void BM_Window(benchmark::State& state, bool monthFilter)
{
    statementText(monthFilter);
    entry::TfrmEntry_LoanDebtor& w = window(monthFilter);
    for (auto _ : state) {
        w.btnShow_DataClick();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.StringGrid1->rowCount());
        state.counters["rows"] = w.StringGrid1->rowCount() - 1;

        state.PauseTiming();
        w.ADOQuery1->close();
        entry::prepareContractListGrid(w.StringGrid1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Translating the statement the first time it is seen (later runs of the
// same text come from the translation cache): each run differs by a comment.
void BM_TranslateUncached(benchmark::State& state, bool monthFilter)
{
    const QString text = statementText(monthFilter);
    int n = 0;
    for (auto _ : state) {
        const QString unique = text + QStringLiteral("\n-- run %1").arg(++n);
        benchmark::DoNotOptimize(db::dialect::translate(unique).statements.size());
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
    for (const Search& s : kSearches) {
        const std::string n = s.name;
        benchmark::RegisterBenchmark(("search/" + n + "/statement_layer").c_str(), BM_StatementLayer, s.monthFilter)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("search/" + n + "/statement_sqlite").c_str(), BM_StatementSqlite, s.monthFilter)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("search/" + n + "/grid_fill").c_str(), BM_GridFill, s.monthFilter)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("search/" + n + "/window").c_str(), BM_Window, s.monthFilter)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("search/" + n + "/translate_uncached").c_str(), BM_TranslateUncached,
                                     s.monthFilter)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
