#pragma once
// The department window: the departments, divisions and sections
// ("แผนก/กอง/งาน") of the user's profit centre that can borrow money, each
// with a code, a name, the faculty it belongs to, a status ("A" in use, "C"
// cancelled) and a vendor number. The officer lists them, adds one, changes
// one and deletes one that no loan contract of the profit centre uses. Every
// statement is limited to the session's Profit_code.
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class StringGrid;
}

namespace ld::reference {

class TfrmEntry_DeptCode : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEntry_DeptCode(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmEntry_DeptCode() override;

    // What the save button does: add a department or change one. Each window
    // keeps its own. 0 until the first add or edit.
    enum Mode { NoMode = 0, Adding = 1, Editing = 2 };
    int mode() const { return mode_; }

    // The faculty code is the first two characters of the faculty box and
    // the status the first character of the status box, whatever was typed.
    QString facultyCode() const;
    QString statusCode() const;

    QLabel* Label1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnAdd_Data1 = nullptr;
    QPushButton* btnEdit_Data1 = nullptr;
    QPushButton* btnDelete_Data = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtDept_Code2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edtDept_Name2 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbFact_code2 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbDept_status2 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edtVendor_ID2 = nullptr;
    QPushButton* btnSave_data2 = nullptr;
    QPushButton* btnExit2 = nullptr;
    QPushButton* btnShow_StringGrid1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

public slots:
    void FormCreate();
    void btnShow_StringGrid1Click();
    void btnAdd_Data1Click();
    void btnEdit_Data1Click();
    void btnSave_data2Click();
    void btnDelete_DataClick();
    void btnExit2Click();
    void Button3Click();

private:
    // The name of the department `code` of this profit centre, when there is one.
    std::optional<QString> existingDepartment(const QString& code);
    bool facultyExists(const QString& faculty);
    // Adds the department unless the code has been taken meanwhile; then
    // tells the user and returns false.
    bool insertDepartment(const QString& code, const QString& faculty, const QString& name,
                          const QString& status, const QString& vendor);
    void showDuplicate(const QString& existingName);
    void reportVanished();

    db::Connection& connection_;
    int mode_ = NoMode;
};

} // namespace ld::reference
