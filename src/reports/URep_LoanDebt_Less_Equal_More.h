#pragma once
// Report 1.9: for each department, the outstanding amount of its loan
// contracts at a processing date, split by the contract's due date into not
// yet due, due on that date and overdue, with a row total and a grand total.
// The old basis deducts the stored repaid total; the new basis deducts the
// repayments dated up to the processing date and leaves out contracts lent
// after it. The grid exports to a workbook. The window only reads.
#include "OutstandingStatements.h"
#include "worksheet_export.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class MaskEdit;
class StringGrid;
} // namespace ld::ui

namespace ld::reports {

class TfrmRep_LoanDebt_Less_Equal_More : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_LoanDebt_Less_Equal_More(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_LoanDebt_Less_Equal_More() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::MaskEdit* edtProcess_date = nullptr;
    QRadioButton* RadioButton1 = nullptr; // old basis: the stored repaid total
    QRadioButton* RadioButton2 = nullptr; // new basis: repayments up to the date
    QPushButton* btnShow_Data = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    enum class Basis { Stored, Dated };
    static void addStatement(db::Query& q, const ProcessDate& date, Basis basis);
    // The sheet of a processing date.
    static SheetLayout sheetLayout(const ProcessDate& date);
    // The sheet of the last run (before any run: of the date shown at
    // creation).
    SheetLayout currentLayout() const { return layout_; }

public slots:
    void FormCreate();
    // Reads the date, runs the statement and fills the grid; a refused date
    // leaves the grid, the memo and the sheet as they were.
    void btnShow_DataClick();
    void btnExp_Excel1Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

private:
    SheetLayout layout_;
};

} // namespace ld::reports
