#pragma once
// The register and status report windows (1.6 to 1.10) with the choices the
// benchmarks run them with: the largest period a clerk asks for, the
// processing date 31/12/2567, overdue contracts, repayments dated up to the
// processing date, every department. Shared by bench_debtor_reports (time)
// and bench_peak (memory).
#include "bench_common.h"

#include "platform/ui/StringGrid.h"
#include "reports/URep_Entry_DeptLoan.h"
#include "reports/URep_Individual_debtor.h"
#include "reports/URep_LoanDebt_Less_Equal_More.h"
#include "reports/URep_LoanDebt_Less_Equal_More_Detail.h"
#include "reports/URep_Receipt_Month.h"

#include <QRadioButton>

namespace ld::bench {

// Report 1.6: the contracts lent in the whole year 2567.
inline void choose(reports::TfrmRep_Entry_DeptLoan& w) { w.RadioButton3->setChecked(true); }
inline void showData(reports::TfrmRep_Entry_DeptLoan& w) { w.Button1Click(); }
inline reports::SheetLayout layoutOf(const reports::TfrmRep_Entry_DeptLoan& w) { return w.currentLayout(); }

// Report 1.7: the repayments received in the whole year 2567.
inline void choose(reports::TfrmRep_Receipt_Month& w) { w.RadioButton3->setChecked(true); }
inline void showData(reports::TfrmRep_Receipt_Month& w) { w.Button1Click(); }
inline reports::SheetLayout layoutOf(const reports::TfrmRep_Receipt_Month& w)
{
    return reports::TfrmRep_Receipt_Month::sheetLayout(w.currentPeriod());
}

// Report 1.8: the overdue contracts, repayments dated up to the date.
inline void choose(reports::TfrmRep_LoanDebt_Less_Equal_More_Detail& w)
{
    w.RadioButton3->setChecked(true);
    w.RadioButton7->setChecked(true);
}
inline void showData(reports::TfrmRep_LoanDebt_Less_Equal_More_Detail& w) { w.btnShow_dataClick(); }
inline reports::SheetLayout layoutOf(const reports::TfrmRep_LoanDebt_Less_Equal_More_Detail& w)
{
    return w.currentLayout();
}

// Report 1.9: repayments dated up to the date.
inline void choose(reports::TfrmRep_LoanDebt_Less_Equal_More& w) { w.RadioButton2->setChecked(true); }
inline void showData(reports::TfrmRep_LoanDebt_Less_Equal_More& w) { w.btnShow_DataClick(); }
inline reports::SheetLayout layoutOf(const reports::TfrmRep_LoanDebt_Less_Equal_More& w) { return w.currentLayout(); }

// Report 1.10: every contract of every department.
inline void choose(reports::TfrmRep_Individual_debtor& w) { w.RadioButton3->setChecked(true); }
inline void showData(reports::TfrmRep_Individual_debtor& w) { w.Button1Click(); }
inline reports::SheetLayout layoutOf(const reports::TfrmRep_Individual_debtor& w) { return w.currentLayout(); }

// The window at screen size, shown and painted, with the benchmark's choices.
template <typename W>
W* openReportWindow()
{
    auto* w = new W(connection());
    w->resize(1366, 768);
    w->show();
    QCoreApplication::processEvents();
    choose(*w);
    return w;
}

} // namespace ld::bench
