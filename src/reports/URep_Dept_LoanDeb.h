#pragma once
// Report 1.3: every outstanding advance contract at a processing date, one
// line per contract, grouped by department with a subtotal per department,
// a page-break marker between departments and a grand total; optionally one
// department only. Tab "Transaction" shows the same result flat. Each tab
// exports its grid to a workbook. The window only reads the database.
//
// Report 1.4-5 (TfrmRep_NumdayLoan_More_Less) is this window with a
// day-count filter: it overrides the statement, the titles and the sheets.
#include "OutstandingGrids.h"
#include "OutstandingStatements.h"
#include "worksheet_export.h"

#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QHBoxLayout;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class MaskEdit;
class StringGrid;
} // namespace ld::ui

namespace ld::reports {

class TfrmRep_Dept_LoanDeb : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Dept_LoanDeb(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Dept_LoanDeb() override;

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    ui::MaskEdit* edtProcess_date = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QRadioButton* RadioButton3 = nullptr; // all departments
    QRadioButton* RadioButton4 = nullptr; // only one
    QComboBox* cmbDept_Code1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnExp_Excel = nullptr;
    // The printed list is not part of this window yet: the button is shown
    // disabled.
    QPushButton* btnPrint_Report = nullptr;
    ui::StringGrid* StringGrid2 = nullptr;
    QPushButton* btnExp_Excel2 = nullptr;
    // The text of the last statement that ran.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    // The sheets of the two tabs for the as-of text of a run.
    static SheetLayout reportSheetLayout(const QString& asOfText);
    static SheetLayout transactionSheetLayout(const QString& asOfText);

    // The sheets of the last run that filled the grids (before any run: of
    // the processing date shown at creation).
    SheetLayout currentReportLayout() const { return reportLayout_; }
    SheetLayout currentTransactionLayout() const { return transactionLayout_; }

public slots:
    void FormCreate();
    // Reads the inputs, runs the statement and fills both grids; the grids
    // stay as they were when an input is refused or the statement fails.
    void Button1Click();
    void btnExp_ExcelClick();
    void btnExp_Excel2Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

protected:
    // For report 1.4-5: the constructor of the derived window calls build()
    // after making its own controls.
    struct Deferred {};
    TfrmRep_Dept_LoanDeb(db::Connection& connection, QWidget* parent, Deferred);
    void build(const QString& heading, QWidget* options);

    // The department of the run: nullopt for all.
    std::optional<QString> chosenDepartment() const;

    // What the derived report changes. readOptions reads its own inputs
    // before anything runs (throwing to refuse them); asOfText gives the
    // as-of row of its sheets.
    virtual void readOptions() {}
    virtual void addStatement(db::Query& q, const ProcessDate& date);
    virtual GridTitles reportTitles() const { return departmentReportTitles(); }
    virtual GridTitles flatTitles() const { return transactionTitles(); }
    virtual QString asOfText(const ProcessDate& date) const;
    virtual SheetLayout reportLayoutFor(const QString& asOf) const { return reportSheetLayout(asOf); }
    virtual SheetLayout transactionLayoutFor(const QString& asOf) const { return transactionSheetLayout(asOf); }

private:
    void fillDepartmentList();

    SheetLayout reportLayout_;
    SheetLayout transactionLayout_;
};

} // namespace ld::reports
