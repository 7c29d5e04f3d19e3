#include "URep_Receipt_Transaction.h"

#include "platform/text/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld::reports {

namespace {

constexpr int kColumns = 8;
constexpr int kWidths[kColumns] = {30, 80, 80, 80, 80, 80, 100, 100};

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

// An amount read from the result in the money format; a missing amount
// counts as 0.
QString money(const db::Query& q, const QString& field) { return q.fieldByName(field).asMoney().format(); }

} // namespace

TfrmRep_Receipt_Transaction::TfrmRep_Receipt_Transaction(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_Receipt_Transaction"));
    setWindowTitle(QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"));

    Label1 = ui::heading(this, "Label1", QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"), 1.4);

    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงข้อมูล"));
    btnExp_Excel1 = ui::button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Receipt_Transaction::Button1Click);
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmRep_Receipt_Transaction::btnExp_Excel1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Receipt_Transaction::Button2Click);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(260);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(btnExp_Excel1);
    buttons->addWidget(Button2);
    auto* body = new QHBoxLayout;
    body->addWidget(StringGrid1, 3);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(buttons);
    v->addLayout(body, 1);
}

TfrmRep_Receipt_Transaction::~TfrmRep_Receipt_Transaction() = default;

void TfrmRep_Receipt_Transaction::Button1Click()
{
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    q.add(QStringLiteral("SELECT TLD_Main_LoanDebtor.Contract_id"));
    q.add(QStringLiteral(", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date"));
    q.add(QStringLiteral(", loan_emp_name, loan_money, song_chai_money"));
    q.add(QStringLiteral(",sum(TLD_Received.received_Transation) as received_Transation"));
    q.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    // A contract is identified by its profit centre and its number: two
    // profit centres may use the same number, so the repayment rows are
    // summed per (Profit_code, Contract_id) and matched to their contract on
    // both, and the contracts are grouped on both as well. Otherwise each
    // contract would take the other's repayments and show a false difference.
    q.add(QStringLiteral("LEFT JOIN (Select Profit_code, Contract_id, ISNULL(Sum(Amount_received),0) as received_Transation"));
    q.add(QStringLiteral("FROM TLD_Received"));
    q.add(QStringLiteral("GROUP BY Profit_code, Contract_id)"));
    q.add(QStringLiteral("TLD_Received ON TLD_Main_LoanDebtor.Profit_code=TLD_Received.Profit_code"));
    q.add(QStringLiteral("AND TLD_Main_LoanDebtor.Contract_id=TLD_Received.Contract_id"));
    // A contract without repayment rows has no derived row: the comparison
    // with the missing sum is not true and the contract is not listed.
    q.add(QStringLiteral("WHERE song_chai_money<>received_Transation"));
    q.add(QStringLiteral("GROUP BY TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id,Dept_Code"));
    q.add(QStringLiteral(", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date"));
    q.add(QStringLiteral(", loan_emp_name, loan_money, song_chai_money"));
    Memo1->setPlainText(q.text());

    // The grid is emptied before the statement runs, so a failed run never
    // leaves the rows of an earlier one under the new statement.
    ui::StringGrid* g = StringGrid1;
    g->setColCount(kColumns);
    g->setRowCount(2);
    for (int c = 0; c < kColumns; ++c)
        g->setColWidth(c, kWidths[c]);
    const QStringList titles{QStringLiteral("ลำดับ "),          QStringLiteral("เลขที่สัญญา"),
                             QStringLiteral("รหัสหน่วยงาน"),     QStringLiteral("ชื่อผู้ยืม"),
                             QStringLiteral("จำนวนเงินยืม"),     QStringLiteral("จำนวนเงินส่งใช้"),
                             QStringLiteral("ส่งใช้ Transation"), QStringLiteral("วัตถุประส่งสค์")};
    for (int c = 0; c < kColumns; ++c) {
        g->setCell(c, 0, titles.at(c));
        g->setCell(c, 1, QString());
    }
    g->setFixedRows(1);

    q.open();
    if (q.eof()) {
        ui::showMessage(kNotFound);
        return;
    }
    int n = 0;
    for (; !q.eof(); q.next()) {
        ++n;
        g->setRowCount(n + 1);
        const QStringList cells{
            QString::number(n),
            q.fieldByName(QStringLiteral("Contract_id")).asString(),
            q.fieldByName(QStringLiteral("Dept_Code")).asString(),
            q.fieldByName(QStringLiteral("loan_emp_name")).asString(),
            money(q, QStringLiteral("loan_money")),
            money(q, QStringLiteral("song_chai_money")),
            money(q, QStringLiteral("received_Transation")),
            q.fieldByName(QStringLiteral("loan_object")).asString(),
        };
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, n, cells.at(c));
    }
    g->setFixedRows(1);
}

SheetLayout TfrmRep_Receipt_Transaction::sheetLayout()
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Receipt_Transaction");
    // Nine columns framed and centred across although the grid has eight:
    // the sheet takes in one empty column on the right.
    l.lastColumn = 9;
    l.title = QStringLiteral("3. รายงานการส่งใช้ กับ Transaction");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = QString();
    l.asOfFont = {QString(), 14, DarkBlue, false};
    l.headerRow.fontSize = 12;
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = sheet::HAlign::Center;
    l.dataFont = {QString(), 12, std::nullopt, false};
    l.pageBreakMarkers = false;
    // G holds the sum of the repayment rows; E and F, the loan and the stored
    // total, keep the General format.
    l.columnFormats = {{QStringLiteral("G"), MoneyFormat, sheet::HAlign::Right},
                       {QStringLiteral("A"), QString(), sheet::HAlign::Center},
                       {QStringLiteral("F"), QString(), sheet::HAlign::Center},
                       {QStringLiteral("H"), QString(), sheet::HAlign::Center}};
    l.columnWidths = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    l.printTitleLastRow = 4;
    return l;
}

void TfrmRep_Receipt_Transaction::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, sheetLayout()); }

void TfrmRep_Receipt_Transaction::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
