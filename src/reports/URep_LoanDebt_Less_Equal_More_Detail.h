#pragma once
// Report 1.8: the outstanding loan contracts at a processing date whose due
// date lies after it, on it or before it, one row per contract, grouped by
// department with a heading row, a subtotal row per department and a grand
// total. The old basis takes the stored repaid total; the new basis the
// repayments dated up to the processing date, leaving out contracts lent
// after it. The grid exports to a workbook. The window only reads.
#include "OutstandingStatements.h"
#include "worksheet_export.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class MaskEdit;
class StringGrid;
} // namespace ld::ui

namespace ld::reports {

class TfrmRep_LoanDebt_Less_Equal_More_Detail : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_LoanDebt_Less_Equal_More_Detail(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_LoanDebt_Less_Equal_More_Detail() override;

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    ui::MaskEdit* edtProcess_date = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // not yet due
    QRadioButton* RadioButton2 = nullptr; // due
    QRadioButton* RadioButton3 = nullptr; // overdue
    QRadioButton* RadioButton6 = nullptr; // old basis: the stored repaid total
    QRadioButton* RadioButton7 = nullptr; // new basis: repayments up to the date
    QPushButton* btnShow_data = nullptr;
    QPushButton* btnExit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnExp_Excel = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    enum class DueState { NotYetDue, Due, Overdue };
    enum class Basis { Stored, Dated };
    static void addStatement(db::Query& q, const ProcessDate& date, DueState due, Basis basis);
    // The sheet of a run.
    static SheetLayout sheetLayout(const ProcessDate& date, DueState due);
    // The sheet of the last run (before any run: of the choices shown at
    // creation).
    SheetLayout currentLayout() const { return layout_; }

public slots:
    void FormCreate();
    // Reads the date, runs the statement and fills the grid; a refused date
    // leaves the grid, the memo and the sheet as they were.
    void btnShow_dataClick();
    void btnExp_ExcelClick();
    // Back to the main menu: the window leaves the main window and hides.
    void btnExit1Click();

private:
    DueState chosenDueState() const;

    SheetLayout layout_;
};

} // namespace ld::reports
