#pragma once
// Report 1.6: the loan contracts recorded with a loan date on one day, in one
// month or in one year, one row per contract with its reference numbers,
// dates and amounts and the balance still open (loan less repaid less
// voucher). The grid exports to a workbook. The window only reads.
#include "worksheet_export.h"

#include <QWidget>
#include <memory>

class QGroupBox;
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

// The period of the loan dates, read from the boxes as whole numbers.
struct LoanPeriod {
    enum Kind { Day, Month, Year } kind = Month;
    int day = 0;
    int month = 0;
    int beYear = 0;
    // The as-of row of the sheet: "วันที่ 05 มีนาคม พ.ศ.2567",
    // "มีนาคม พ.ศ.2567" or "ปี 2567".
    QString asOfText;

    // Reads the box of the chosen kind: dd/mm/yyyy, mm/yyyy or yyyy, with a
    // Buddhist-era year. Throws ConversionError when a part is not a whole
    // number (a blank or partly typed box).
    static LoanPeriod read(Kind kind, const QString& dayText, const QString& monthText, const QString& yearText);
};

class TfrmRep_Entry_DeptLoan : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Entry_DeptLoan(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Entry_DeptLoan() override;

    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // day
    ui::MaskEdit* edtloan_date1 = nullptr;
    QRadioButton* RadioButton2 = nullptr; // month
    ui::MaskEdit* edtloan_Month1 = nullptr;
    QRadioButton* RadioButton3 = nullptr; // year
    ui::MaskEdit* edtloan_Year1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    // The statement of a period.
    static void addStatement(db::Query& q, const LoanPeriod& period);
    // The sheet for the as-of text of a run.
    static SheetLayout sheetLayout(const QString& asOfText);
    // The sheet of the last run that filled the grid (before any run: of the
    // period shown at creation).
    SheetLayout currentLayout() const { return layout_; }

public slots:
    void FormCreate();
    // Reads the period, runs the statement and fills the grid; a refused
    // period leaves the grid, the memo and the sheet as they were.
    void Button1Click();
    // Copies the grid as it stands into a new workbook and opens it.
    void btnExp_Excel1Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

private:
    LoanPeriod readPeriod() const;

    SheetLayout layout_;
};

} // namespace ld::reports
