#pragma once
// Report 1.7: the repayments received on one day, in one month or in one
// year, one row per repayment with the borrower's name of its contract. The
// grid exports to a workbook. The window only reads.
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

// The period of the repayment dates as typed: the stored dates are BE texts
// dd/mm/yyyy and are compared with the typed text as it stands.
struct ReceiptPeriod {
    enum Kind { Day, Month, Year } kind = Month;
    QString typed; // dd/mm/yyyy, mm/yyyy or yyyy

    // The Buddhist-era year of the period (the last four characters).
    QString beYear() const { return typed.right(4); }
    // "ณ วันที่ 05 มีนาคม พ.ศ.2567", "ณ เดือน มีนาคม พ.ศ.2567" or "ณ ปี 2567".
    // Throws ConversionError when the month of a day or a month is not a
    // whole number.
    QString asOfText() const;
};

class TfrmRep_Receipt_Month : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Receipt_Month(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Receipt_Month() override;

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // day
    ui::MaskEdit* edtDate_Received1 = nullptr;
    QRadioButton* RadioButton2 = nullptr; // month
    ui::MaskEdit* edtMonth_Received1 = nullptr;
    QRadioButton* RadioButton3 = nullptr; // year
    ui::MaskEdit* edtYear_Received1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    static void addStatement(db::Query& q, const ReceiptPeriod& period);
    // The sheet of a period. Throws ConversionError as asOfText does.
    static SheetLayout sheetLayout(const ReceiptPeriod& period);
    // The period of the last run (before any run: the one shown at creation).
    ReceiptPeriod currentPeriod() const { return period_; }

public slots:
    void FormCreate();
    // Runs the statement of the chosen period and fills the grid.
    void Button1Click();
    // Copies the grid as it stands into a new workbook, titled with the
    // period of the run that filled it, and opens it.
    void btnExp_Excel1Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

private:
    ReceiptPeriod chosenPeriod() const;

    ReceiptPeriod period_;
};

} // namespace ld::reports
