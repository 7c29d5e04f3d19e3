#pragma once
// The register of loan contracts (cash advances): a start panel, a list panel
// that searches, lists, edits and deletes contracts, and an entry panel where
// one contract is typed and saved. The three panels lie in one place; the
// list covers the start panel and the entry panel covers both, and hiding a
// panel uncovers whatever lies beneath it.
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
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

struct ContractInput;
struct ContractRow;

class TfrmEntry_LoanDebtor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEntry_LoanDebtor(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmEntry_LoanDebtor() override;

    // 1 = add a new contract, 2 = edit an existing one; 0 until a button of
    // the start panel is pressed.
    int EntryMode = 0;

    // The panel in front: the entry panel when shown, else the list panel
    // when shown, else the start panel.
    QWidget* frontPanel() const;
    // The profit centre of each listed contract (element i is grid row i + 1).
    const QStringList& listedProfitCodes() const { return listedProfit_; }

    // --- start panel ---
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnAdd_Data = nullptr;
    QPushButton* btnEdit_Data = nullptr;
    QPushButton* btnExit1 = nullptr;

    // --- list panel ---
    QWidget* Panel2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    ui::MaskEdit* edtContract_id2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* edtloan_object2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLineEdit* edtReceive_No2 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    ui::MaskEdit* edtDate_entry2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    ui::MaskEdit* edtMonth_Year_entry2 = nullptr;
    QPushButton* btnShow_Data = nullptr;
    QPushButton* btnExit2 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnEdit_data2 = nullptr;
    QPushButton* btnDelete_Data = nullptr;

    // --- entry panel ---
    QWidget* Panel3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    ui::MaskEdit* edtContract_id3 = nullptr;
    QLineEdit* edtBook_No3 = nullptr;
    QLineEdit* edtReceive_No3 = nullptr;
    QComboBox* cmbDept_Code3 = nullptr;
    QLineEdit* edtFact_code3 = nullptr;
    QLineEdit* edtFact_name3 = nullptr;
    QLineEdit* edtVendor_ID3 = nullptr;
    QLineEdit* edtloan_emp_name3 = nullptr;
    ui::MaskEdit* edtloan_date3 = nullptr;
    ui::MaskEdit* edtOrganized_date3 = nullptr;
    ui::MaskEdit* edtsuccess_date3 = nullptr;
    QLineEdit* edtNoDate_loan3 = nullptr;
    QLineEdit* edtDebt_number3 = nullptr;
    QLineEdit* edtImportant_doc3 = nullptr;
    QLineEdit* edtloan_money3 = nullptr;
    QLineEdit* edtloan_object3 = nullptr;
    ui::MaskEdit* edtloan_due_date3 = nullptr;
    ui::MaskEdit* edtloan_due_Extend_date3 = nullptr;
    QLineEdit* edtExtend_time3 = nullptr;
    QLineEdit* edtExtend_time23 = nullptr;
    QLineEdit* edtExtend_time33 = nullptr;
    QPushButton* btnSave3 = nullptr;
    QPushButton* btnExit3 = nullptr;

    std::unique_ptr<db::Query> ADOQuery1;
    std::unique_ptr<db::Query> ADOQuery2;

public slots:
    void FormCreate();
    // start panel
    void btnAdd_DataClick();
    void btnEdit_DataClick();
    void btnExit1Click();
    // list panel
    void btnShow_DataClick();
    void btnEdit_data2Click();
    void btnDelete_DataClick();
    void btnExit2Click();
    // entry panel; the key handlers act on Enter ('\r') and ignore other keys
    // (the amount box formats its amount itself)
    void edtVendor_ID3KeyPress(QChar key);
    void edtNoDate_loan3KeyPress(QChar key);
    void btnSave3Click();
    void btnExit3Click();

private:
    void buildStartPanel();
    void buildListPanel();
    void buildEntryPanel();
    void setPanelShown(QWidget* panel, bool shown);
    void arrangePanels();
    void fillDepartmentList();
    // The profit centre of the contract on the grid's current row ("" when unknown).
    QString currentRowProfit() const;
    // Runs the duplicate check of a new contract on ADOQuery1; true (and the
    // existing contract's borrower and purpose shown) when the number is taken.
    bool reportDuplicate(const QString& profit, const QString& contract);
    // The duplicate message, from the contract reportDuplicate found.
    void showDuplicate(const QString& contract);
    // The entry panel's boxes as typed.
    ContractInput entryInput() const;
    void insertContract(const ContractRow& row);
    void updateContract(const ContractRow& row);

    db::Connection& connection_;
    QStringList listedProfit_;
    bool panel2Shown_ = false;
    bool panel3Shown_ = false;
};

} // namespace ld::entry
