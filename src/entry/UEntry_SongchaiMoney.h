#pragma once
// Repayment entry: one contract with its money position, its repayment rows
// and its inspection records. The user records repayment rows, the voucher
// amount, voucher date and remark, and marks inspection records as repaid.
//
// Three panels. The lookup panel takes a contract number; the contract panel
// covers it; the repayment entry panel lies over the lower part of the
// contract panel (the two tables and their buttons), which is disabled while
// it is shown.
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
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

namespace ld::entry {

struct RepaymentRow;

class TfrmEntry_SongchaiMoney : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEntry_SongchaiMoney(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmEntry_SongchaiMoney() override;

    // The repayment entry panel: 1 = add a row, 2 = edit the selected one.
    int EntryMode = 0;

    // The contract the contract panel shows (profit centre and number).
    const QString& shownProfit() const { return shownProfit_; }
    const QString& shownContract() const { return shownContract_; }

    // --- lookup panel ---
    QWidget* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::MaskEdit* edtContract_id1 = nullptr;
    QPushButton* btnEdit_data2 = nullptr;
    QPushButton* btnExit2 = nullptr;

    // --- contract panel ---
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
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
    QPushButton* btnSave_Data2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QLineEdit* edtSum_table2 = nullptr;
    QPushButton* bntAdd_data2 = nullptr;
    QPushButton* bntEdit_data2 = nullptr;
    QPushButton* bntDelete_data2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    ui::StringGrid* StringGrid2 = nullptr;
    QPushButton* btnSongchai_Money = nullptr;
    QPushButton* bntExit2 = nullptr;

    // --- repayment entry panel ---
    QWidget* Panel3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ui::MaskEdit* edtDate_Received3 = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    ui::MaskEdit* edtReceived_Doc_Type_Date3 = nullptr;
    QLineEdit* edtReceived_Doc_no3 = nullptr;
    QLineEdit* edtReceived_Deega3 = nullptr;
    QLineEdit* edtAmount_received3 = nullptr;
    QLineEdit* edtDoc_type3 = nullptr;
    QLineEdit* edtReceived_JV_Doc3 = nullptr;
    QLineEdit* edtReceived_detail3 = nullptr;
    QLineEdit* edtOld_Amount_received3 = nullptr;
    QPushButton* btnSave_Date3 = nullptr;
    QPushButton* btnExit3 = nullptr;

    std::unique_ptr<db::Query> ADOQuery1;
    std::unique_ptr<db::Query> ADOQuery2;

public slots:
    void FormCreate();
    void btnEdit_data2Click();
    void btnExit2Click();
    void btnSow_SongChai_TableClick();
    void btnShow_Inspction_TableClick();
    void btnCalculat_TotalClick();
    void btnSave_Data2Click();
    void btnSongchai_MoneyClick();
    void bntExit2Click();
    void bntAdd_data2Click();
    void bntEdit_data2Click();
    void bntDelete_data2Click();
    void btnSave_Date3Click();
    void btnExit3Click();

private:
    void buildLookupPanel();
    void buildContractPanel();
    void buildEntryPanel();
    void setEntryPanelShown(bool shown);
    // The type code of the chosen radio button, or the row's own when none is.
    QString chosenDocType() const;
    void checkDocType(const QString& code);
    // Refills the repayment table and the totals from a new total repaid.
    void showTotals();
    void saveRow(const RepaymentRow& row);
    // The sum of the contract's rows, to the satang, and its write; inside the
    // caller's transaction. False when the contract is gone.
    bool writeRepaidTotal();
    void showNothingSaved();

    db::Connection& connection_;
    QString shownProfit_;
    QString shownContract_;
    QString storedVoucherDate_;   // loan_deega_date as read with the contract
    QString editedDocType_;       // Received_Doc_Type of the row being edited
    qint64 editedOrderNo_ = 0;    // the row the entry panel edits (mode 2)
    QWidget* tablesArea_ = nullptr; // the part of Panel2 under Panel3
};

} // namespace ld::entry
