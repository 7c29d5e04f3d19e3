#pragma once
// Report 1.10: the status of the loan contracts one by one at a processing
// date, repaid ones included: department, dates, the days past the extended
// due date, loan, repaid total and balance, with a grand total. All
// contracts, one department's, those whose number contains a typed text, or
// both restrictions together. The grid exports to a workbook. The window
// only reads.
#include "OutstandingStatements.h"
#include "worksheet_export.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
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

class TfrmRep_Individual_debtor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Individual_debtor(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Individual_debtor() override;

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    ui::MaskEdit* edtProcess_date = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QRadioButton* RadioButton3 = nullptr; // all departments
    QRadioButton* RadioButton4 = nullptr; // only one
    QComboBox* cmbDept_Code1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    ui::MaskEdit* edtContract_id1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnExp_Excel = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    // The statement: nullopt for no department or no contract-number
    // restriction; `contractPart` is matched anywhere in the number.
    static void addStatement(db::Query& q, const ProcessDate& date, const std::optional<QString>& deptCode,
                             const std::optional<QString>& contractPart);
    // The sheet for the processing date of a run, as typed.
    static SheetLayout sheetLayout(const QString& typedDate);
    // The sheet of the last run (before any run: of the date shown at
    // creation).
    SheetLayout currentLayout() const { return layout_; }

public slots:
    void FormCreate();
    // Reads the inputs, runs the statement and fills the grid; a refused date
    // leaves the grid, the memo and the sheet as they were.
    void Button1Click();
    void btnExp_ExcelClick();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

private:
    SheetLayout layout_;
};

} // namespace ld::reports
