#pragma once
// The change-password window: the logged-in user replaces his or her
// password in TLDR_User; after a change the program ends so that the user
// logs in again with the new password.
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::app {

class TfrmChange_Password : public QWidget {
    Q_OBJECT
public:
    explicit TfrmChange_Password(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmChange_Password() override;

    QLabel* Label5 = nullptr;
    QLineEdit* edtOld_Password = nullptr;
    QLineEdit* edtNew_Password = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edtConf_Password = nullptr;
    QPushButton* btnSave_Data = nullptr;
    QPushButton* btnExit_Form = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

public slots:
    void FormCreate();
    void btnSave_DataClick();
    void btnExit_FormClick();
};

} // namespace ld::app
