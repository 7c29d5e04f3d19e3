#pragma once
// Report 3: a consistency check between the two records of the money a
// borrower has paid back. Each loan contract keeps a running repaid total
// (song_chai_money), rewritten whenever a repayment row changes; the
// repayment rows themselves (TLD_Received) hold the individual amounts. The
// report lists the contracts on which the stored total differs from the sum of
// their repayment rows, both figures side by side. Contracts without any
// repayment row are not compared. It has no input fields and only reads.
#include "worksheet_export.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::ui {
class StringGrid;
}

namespace ld::reports {

class TfrmRep_Receipt_Transaction : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRep_Receipt_Transaction(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_Receipt_Transaction() override;

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    ui::StringGrid* StringGrid1 = nullptr;
    QPushButton* btnExp_Excel1 = nullptr;
    // The text of the last statement run.
    QPlainTextEdit* Memo1 = nullptr;
    std::unique_ptr<db::Query> ADOQuery1;

    // The workbook layout of the export. The report has no inputs, so its
    // title is fixed and its as-of row empty, whatever run filled the grid.
    static SheetLayout sheetLayout();

public slots:
    // Builds and runs the statement and fills the grid.
    void Button1Click();
    // Copies the grid as it stands into a new workbook and opens it.
    void btnExp_Excel1Click();
    // Back to the main menu: the window leaves the main window and hides.
    void Button2Click();
};

} // namespace ld::reports
