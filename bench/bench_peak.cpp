// Peak memory of one action on the university-sized database, one action per
// process so that each figure is the action's own high-water mark:
//
//   bench_peak SCENARIO      prints "SCENARIO <peak MB> <peak MB before the
//                            action> <rows listed> <file-backed MB at the end>"
//
// The figure is the process's peak resident set (getrusage), Qt, the fonts
// and the open windows included, as the user's machine would see it. The
// last figure tells how much of the resident memory at the end maps files
// (libraries and the database pages SQLite reads through its mapping):
// memory the system shares and can take back.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_peak search_no_filter
#include "bench_common.h"

#include "bench_debtor_windows.h"
#include "bench_export_grid.h"

#include "entry/UEntry_LoanDebtor.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "reports/UQuery_LoandDebt.h"
#include "reports/URep_Receipt_Transaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace ld;

// Shows the window, lets it paint, runs the action and lets the window catch
// up and paint again. Returns the number of rows the action listed.
using Action = std::function<int()>;

int search(bool monthFilter)
{
    entry::TfrmEntry_LoanDebtor w(bench::connection());
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    w.RadioButton1->setChecked(!monthFilter);
    w.RadioButton3->setChecked(monthFilter);
    w.edtMonth_Year_entry2->setText(QStringLiteral("12/2567"));
    w.btnShow_DataClick();
    QCoreApplication::processEvents();
    return w.StringGrid1->rowCount() - 1;
}

int report3()
{
    reports::TfrmRep_Receipt_Transaction w(bench::connection());
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    w.Button1Click();
    QCoreApplication::processEvents();
    return w.StringGrid1->rowCount() - 1;
}

int inquiry(bool notRepaidOnly)
{
    reports::TfrmQuery_LoandDebt w(bench::connection());
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    w.CheckBox9->setChecked(notRepaidOnly);
    w.Button1Click();
    QCoreApplication::processEvents();
    return w.StringGrid1->rowCount() - 1;
}

// The inquiry's list of every contract, then its export (or the plain
// writer's file of the same values): the window and its result stay in
// memory while the workbook is written, as they do for the user.
int exportList(bool plain)
{
    const ui::StringGrid& grid = bench::contractListGrid();
    QTemporaryDir dir;
    if (plain)
        bench::exportPlain(bench::plainCells(grid), dir.filePath(QStringLiteral("plain.xlsx")).toStdString());
    else
        bench::exportProgram(grid, dir.filePath(QStringLiteral("export.xlsx")));
    return grid.rowCount() - 1;
}

// A register or status report's "show data" button, then the export of its
// grid with the window still open, as the user does.
template <typename W>
int reportAndExport()
{
    std::unique_ptr<W> w(bench::openReportWindow<W>());
    bench::showData(*w);
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    bench::exportProgram(*w->StringGrid1, bench::layoutOf(*w), dir.filePath(QStringLiteral("export.xlsx")));
    return w->StringGrid1->rowCount() - 1;
}

const std::map<std::string, Action>& scenarios()
{
    static const std::map<std::string, Action> all = {
        {"idle", [] { return 0; }},
        {"search_no_filter", [] { return search(false); }},
        {"search_month_filter", [] { return search(true); }},
        {"report3", [] { return report3(); }},
        {"inquiry_not_repaid", [] { return inquiry(true); }},
        {"inquiry_all", [] { return inquiry(false); }},
        {"export", [] { return exportList(false); }},
        {"export_plain", [] { return exportList(true); }},
        {"report_1_6", reportAndExport<reports::TfrmRep_Entry_DeptLoan>},
        {"report_1_7", reportAndExport<reports::TfrmRep_Receipt_Month>},
        {"report_1_8", reportAndExport<reports::TfrmRep_LoanDebt_Less_Equal_More_Detail>},
        {"report_1_9", reportAndExport<reports::TfrmRep_LoanDebt_Less_Equal_More>},
        {"report_1_10", reportAndExport<reports::TfrmRep_Individual_debtor>},
    };
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::requireDatabase();
    bench::logInClerk();
    if (argc != 2 || !scenarios().count(argv[1])) {
        std::fprintf(stderr, "usage: bench_peak SCENARIO\nscenarios:");
        for (const auto& [name, _] : scenarios())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    bench::connection();
    const double before = bench::peakRssMb();
    const int rows = scenarios().at(argv[1])();
    std::printf("%s %.1f %.1f %d %.1f\n", argv[1], bench::peakRssMb(), before, rows, bench::fileBackedRssMb());
    return 0;
}
