#pragma once
// The faculty window: the faculties ("คณะ") of the user's profit centre, each
// a code of at most two characters and a name. The officer lists them, adds
// one, renames one and deletes one that no loan contract of the profit centre
// uses. Every statement is limited to the session's Profit_code, so each
// profit centre keeps a faculty list of its own.
#include <QWidget>
#include <memory>
#include <optional>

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

class TfrmEntry_Factcode : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEntry_Factcode(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmEntry_Factcode() override;

    // What the save button does: add a faculty or rename one. Each window
    // keeps its own, so two faculty windows open side by side never save in
    // the other's way. 0 until the first add or edit.
    enum Mode { NoMode = 0, Adding = 1, Editing = 2 };
    int mode() const { return mode_; }

    QLabel* Label1 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnAdd_Data1 = nullptr;
    QPushButton* btnEdit_Data1 = nullptr;
    QPushButton* btnDelete_Data = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtFact_code2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edtFact_name2 = nullptr;
    QLineEdit* edtFact_code_Old = nullptr;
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
    // The name of the faculty `code` of this profit centre, when there is one.
    std::optional<QString> existingFaculty(const QString& code);
    // Adds the faculty unless the code has been taken meanwhile; then tells
    // the user and returns false.
    bool insertFaculty(const QString& code, const QString& name);
    void showDuplicate(const QString& existingName);
    // The row the user worked on is no longer there: say so and show the list
    // as it is now.
    void reportVanished();

    db::Connection& connection_;
    int mode_ = NoMode;
};

} // namespace ld::reference
