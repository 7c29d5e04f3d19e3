#pragma once
// The inspection process: the documents a borrower hands in to clear an
// advance, recorded against the contract as inspection records, each with a
// history of status rows.
//
// Five panels. The search panel lists contracts; the contract panel covers
// it and shows one contract with its inspection records; the record entry
// panel and the status list lie over the lower part of the contract panel
// (its record list and buttons), and the status entry panel over the lower
// part of the status list. Hiding a panel uncovers what lies beneath it; a
// covered part is disabled, so neither Tab nor Enter reaches it.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class MaskEdit;
class StringGrid;
} // namespace ld::ui

namespace ld::entry {

struct InspectionRecordRow;
struct StatusRow;

class TfrmInspection_Process : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInspection_Process(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmInspection_Process() override;

    // The record entry panel: 1 = add a record, 2 = edit the selected one.
    int EntryMode = 0;
    // The status entry panel: 1 once its add button opened it.
    int StatusEntryMode = 0;

    // The panel in front: the last one shown of those still shown.
    QWidget* frontPanel() const;
    // The profit centre of each listed contract (element i is grid row i + 1).
    const QStringList& listedProfitCodes() const { return listedProfit_; }
    // The contract the contract panel shows (profit centre and number).
    const QString& shownProfit() const { return shownProfit_; }
    const QString& shownContract() const { return shownContract_; }

    QLabel* Label1 = nullptr;

    // --- search panel ---
    QWidget* Panel1 = nullptr;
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
    QPushButton* btnAdd_data1 = nullptr;

    // --- contract panel ---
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
    QLineEdit* edtloan_deega_date2 = nullptr;
    QLineEdit* edtSumSongChai_Deega2 = nullptr;
    QLineEdit* edtTotal2 = nullptr;
    QLineEdit* edtremark2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    ui::StringGrid* StringGrid2 = nullptr;
    QLineEdit* edtSum_table2 = nullptr;
    QPushButton* bntAdd_data2 = nullptr;
    QPushButton* bntEdit_data2 = nullptr;
    QPushButton* btnEntry_Document_status = nullptr;
    QPushButton* bntExit2 = nullptr;

    // --- record entry panel ---
    QWidget* Panel3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ui::MaskEdit* edtFN_Receip_Date3 = nullptr;
    QLineEdit* edtDocument_no3 = nullptr;
    QLineEdit* edtBerg_Money3 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

    // --- status list ---
    QWidget* Panel4 = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* edtFN_Receip_Date4 = nullptr;
    QLineEdit* edtDocument_no4 = nullptr;
    QLineEdit* edtBerg_Money4 = nullptr;
    ui::StringGrid* StringGrid3 = nullptr;
    QPushButton* btnAdd_Data4 = nullptr;
    QPushButton* btnExit4 = nullptr;
    QPushButton* Button6 = nullptr; // never shown: saved status rows are not changed

    // --- status entry ---
    QWidget* Panel5 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    ui::MaskEdit* edtinspec_datail_date5 = nullptr;
    QComboBox* cmbinspec_status5 = nullptr;
    QLineEdit* edtinspec_remark5 = nullptr;
    QPushButton* btnSave_Data5 = nullptr;
    QPushButton* btnExit5 = nullptr;

    std::unique_ptr<db::Query> ADOQuery1;
    std::unique_ptr<db::Query> ADOQuery2;

public slots:
    void FormCreate();
    // search panel
    void Button1Click();
    void btnAdd_data1Click();
    void Button2Click();
    // contract panel
    void btnShow_StringGrid2_InspectClick();
    void bntAdd_data2Click();
    void bntEdit_data2Click();
    void bntExit2Click();
    // record entry panel
    void Button3Click();
    void Button4Click();
    // status list and status entry
    void btnEntry_Document_statusClick();
    void btnShow_StringGrid3_Inspec_DetailClick();
    void btnAdd_Data4Click();
    void btnExit4Click();
    void btnSave_Data5Click();
    void btnExit5Click();

private:
    void buildSearchPanel();
    void buildContractPanel();
    void buildRecordPanel();
    void buildStatusListPanel();
    void buildStatusEntryPanel();
    void setPanelShown(QWidget* panel, bool shown);
    void arrangePanels();
    void fillDepartmentList();
    void fillStatusChoices();
    // The order number on the current row of the record list (0 when none).
    qint64 selectedOrderNo() const;
    void insertRecord(const InspectionRecordRow& row);
    void updateRecord(const InspectionRecordRow& row);
    void insertStatus(const StatusRow& row);
    // The loan register's message for a contract no longer in the database.
    void showNothingSaved();
    // True when the statement the function adds returns a row (run on ADOQuery1).
    bool rowExists(const std::function<void(db::Query&)>& statement);

    db::Connection& connection_;
    QStringList listedProfit_;
    QString shownProfit_;
    QString shownContract_;
    qint64 editedOrderNo_ = 0; // the record the entry panel edits (mode 2)
    qint64 statusOrderNo_ = 0; // the record whose status list is shown
    bool shown_[6] = {};       // shown_[n] for PanelN
    QWidget* recordListArea_ = nullptr; // the part of Panel2 under Panel3 and Panel4
    QWidget* statusListArea_ = nullptr; // the part of Panel4 under Panel5
};

} // namespace ld::entry
