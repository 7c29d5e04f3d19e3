#pragma once
// The loan inquiry: the user ticks any of nine search criteria, lists the
// matching loan contracts of every profit centre in the contract list grid,
// and opens a detail panel for the contract of the selected row: its main
// figures, its repayment rows and its inspection records, each list with its
// total. The detail is limited to the user's own profit centre. The master
// list can be exported to a workbook. The window only reads the database.
#include "worksheet_export.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class MaskEdit;
class StringGrid;
} // namespace ld::ui

namespace ld::reports {

class TfrmQuery_LoandDebt : public QWidget {
    Q_OBJECT
public:
    explicit TfrmQuery_LoandDebt(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmQuery_LoandDebt() override;

    // The profit centre of each listed contract (element i is grid row i + 1).
    const QStringList& listedProfitCodes() const { return listedProfit_; }

    // --- search area ---
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    ui::MaskEdit* edtContract_id1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* edtloan_object1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLineEdit* edtloan_emp_name1 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLineEdit* edtloan_money1 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QLineEdit* edtBook_No1 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLineEdit* edtReceive_No1 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QLineEdit* edtDebt_number1 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QComboBox* cmbDept_Code1 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    QPushButton* btnShow_Detail = nullptr;
    // The text of the last search statement run.
    QPlainTextEdit* Memo1 = nullptr;

    // --- detail panel ---
    QWidget* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtContract_id2 = nullptr;
    QLineEdit* edtDept_Name2 = nullptr;
    QLineEdit* edtFact_code2 = nullptr;
    QLineEdit* edtloan_emp_name2 = nullptr;
    QLineEdit* edtloan_date2 = nullptr;
    QLineEdit* edtloan_money2 = nullptr;
    QLineEdit* edtloan_due_date2 = nullptr;
    QLineEdit* edtloan_object2 = nullptr;
    QLineEdit* edtsong_chai_money2 = nullptr;
    QLineEdit* edtloan_deega_money2 = nullptr;
    ui::MaskEdit* edtloan_deega_date2 = nullptr;
    QLineEdit* edtSumSongChai_Deega2 = nullptr;
    QLineEdit* edtTotal2 = nullptr;
    QLineEdit* edtremark2 = nullptr;
    QGroupBox* GroupBox2 = nullptr; // inspection records
    ui::StringGrid* StringGrid2 = nullptr;
    QLineEdit* edtBerg_Money2 = nullptr;
    QGroupBox* GroupBox3 = nullptr; // repayment rows
    ui::StringGrid* StringGrid3 = nullptr;
    QLineEdit* edtSum_table2 = nullptr;
    QPushButton* bntExit2 = nullptr;

    std::unique_ptr<db::Query> ADOQuery1;

    // The workbook layout of the export of the master list. Its title is
    // fixed and its as-of row empty, whatever the criteria of the run were.
    static SheetLayout sheetLayout();

public slots:
    void FormCreate();
    // Runs the search and fills the master grid.
    void Button1Click();
    // Fills and shows the detail panel for the selected master row.
    void btnShow_DetailClick();
    // Hides the detail panel.
    void bntExit2Click();
    // Copies the master grid as it stands into a new workbook and opens it.
    void btnExp_Excel1Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();

private:
    void buildSearchArea();
    void buildDetailPanel();
    void fillDepartmentList();

    QStringList listedProfit_;
};

} // namespace ld::reports
