#pragma once
// Report 1.1-2: how much of the outstanding cash advances stands where at a
// processing date, one row per faculty of the whole university (tab QV) and
// one row per department of the office of the president (tab QP): lent,
// repaid by kind of document, and the remainder split into awaiting
// inspection, returned for correction and awaiting repayment. Each tab
// exports its grid to a workbook. The window only reads the database.
#include "OutstandingStatements.h"
#include "worksheet_export.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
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

class TfrmRep_Loandebt_QVQP : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Loandebt_QVQP(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Loandebt_QVQP() override;

    QLabel* Label1 = nullptr;
    ui::MaskEdit* edtProcess_date = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    ui::StringGrid* StringGrid2 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    QPushButton* btnExport_Excel2 = nullptr;
    // Hidden: runs tab QP alone.
    QPushButton* btnShowData_QP = nullptr;
    // The texts of the last statements that ran on each tab.
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;
    std::unique_ptr<db::Query> ADOQuery2;

    static SheetLayout qvSheetLayout(const QString& asOfText);
    static SheetLayout qpSheetLayout(const QString& asOfText);
    SheetLayout currentQvLayout() const { return qvLayout_; }
    SheetLayout currentQpLayout() const { return qpLayout_; }

public slots:
    void FormCreate();
    // Runs tab QV, then tab QP. The date is read first: an impossible one
    // is refused before anything runs; when QV fails, QP does not run.
    void Button1Click();
    // Runs tab QP alone for the date shown.
    void btnShowData_QPClick();
    void btnExp_Excel1Click();
    void btnExport_Excel2Click();
    void Button2Click();

private:
    // Runs one tab for the date and fills its grid; its grid, memo and sheet
    // stay as they were when the statement fails.
    void runTab(UnitTab tab, const ProcessDate& date);

    SheetLayout qvLayout_;
    SheetLayout qpLayout_;
};

} // namespace ld::reports
