/*
 * Gives the inspection-window tests a main window with an MDI area as its central widget, a reset
 * session and a set of reference rows, plus helpers that drive the window by clicks and read back
 * its grids and the database. The constructor fills the session and the reference rows, but
 * creates no inspection window. open() or openContract() must run before any helper that uses w.
 * The helpers read StringGrid1 and StringGrid2 from row 1 onward. listed() and selectListed() pair
 * grid row r with entry r - 1 of listedProfitCodes().
 */
#pragma once
// The inspection window open as a child window on a fresh database, an
// inspector of profit centre 01 (job code P) logged in on 18/03/2567, every
// box scripted. Contracts 05/2566 exist under profit centres 01 and 02 with
// departments of the same code but different names.
#include "entry/UInspection_Process.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "support/BeforeNextConfirm.h"
#include "support/FixtureDb.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace ld::test {

// Expected box texts for the inspection tests, compared as whole strings. kConfirm ends with a
// blank that must be kept.
inline const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
inline const QString kContractNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");
inline const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
inline const QString kConfirm = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
inline const QString kRepaid = QStringLiteral("รายการนี้มีการส่งใช้เรียบร้อยแล้ว ไม่สามารถ เพิ่มหรือแก้ไขข้อมูลได้");
// Names contract 05/2566, the contract present under both profit centres.
inline const QString kNothingSaved =
    QStringLiteral("ไม่พบเลขที่สัญญา : 05/2566 ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล");

struct InspectionFixture {
    // Members are built in order, so the boxes are scripted before the main window exists.
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    // Made with new and handed to main by setCentralWidget in the constructor, so main owns it.
    QMdiArea* area = new QMdiArea;
    // Stays null until open() runs.
    entry::TfrmInspection_Process* w = nullptr;

    InspectionFixture()
    {
        // Clears the shared session before filling it, so values from an earlier test cannot carry
        // over.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().UserName = QStringLiteral("inspector");
        session().Today_BE = QStringLiteral("18/03/2567");
        session().Job_Code = QStringLiteral("P");
        main.setCentralWidget(area);
        main.resize(1366, 768);
        addReference();
    }

    void addReference()
    {
        // Department 100101 exists under 01 and 02 with different names and vendor ids, so the
        // name shown tells which profit centre a lookup used. 100102 under 01 carries status C.
        db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "งานการเงิน",
                          .vendorId = "V001"});
        db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "20", .deptName = "กองอื่น",
                          .vendorId = "V900"});
        db.addDepartment({.profit = "01", .deptCode = "100102", .factCode = "10", .deptName = "งานยกเลิก",
                          .status = "C", .vendorId = "V002"});
        db.exec({"INSERT INTO TLDR_inspec_status (Profit_code, inspec_status) VALUES ('02', 'ของศูนย์อื่น')"});
        // The 01 contract fills every field, with 10000.10 lent and 2500.05 repaid. The 02
        // contract has the same number but a different department, purpose and amount.
        db.addContract({.profit = "01", .contractId = "05/2566", .factCode = "10", .deptCode = "100101",
                        .loanDate = "2024-03-05", .dueDate = "2024-03-25", .loanObject = "ค่าเดินทาง ไปราชการ",
                        .empName = "นางสมศรี มีสุข", .loanMoney = "10000.10", .songChaiMoney = "2500.05",
                        .deegaMoney = "7000", .remark = "หมายเหตุ 1", .bookNo = "ศธ 1/2567", .receiveNo = "R-100",
                        .debtNumber = "D-9"});
        db.addContract({.profit = "02", .contractId = "05/2566", .factCode = "20", .deptCode = "100101",
                        .loanObject = "อบรม", .empName = "นายอื่น", .loanMoney = "300"});
        db.addContract({.profit = "01", .contractId = "12/2566", .loanObject = "จัดซื้อวัสดุ", .empName = "นายสอง",
                        .loanMoney = "1234.5", .receiveNo = "R-200"});
        // Fully repaid: left out while "not yet fully repaid" is ticked.
        db.addContract({.profit = "01", .contractId = "01/2567", .loanObject = "ครบแล้ว", .loanMoney = "500",
                        .songChaiMoney = "500"});
    }

    void open()
    {
        // Creates the inspection window inside area on the fixture's connection. main must then be
        // exposed before mouse clicks reach its widgets. A failed QVERIFY returns from this helper
        // only.
        w = ui::openChildWindow<entry::TfrmInspection_Process>(area, db.connection());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Each listed row as "contract@profit", for example "05/2566@01". When listedProfitCodes() has
    // no entry for a row, value() leaves the part after "@" empty.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->cell(1, r) + "@" + w->listedProfitCodes().value(r - 1);
        return out;
    }
    bool selectListed(const QString& contract, const QString& profit)
    {
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r) {
            if (w->StringGrid1->cell(1, r) == contract && w->listedProfitCodes().value(r - 1) == profit) {
                w->StringGrid1->setRow(r);
                return true;
            }
        }
        return false;
    }
    // Searches with the default conditions and opens contract 05/2566 of 01.
    void openContract()
    {
        open();
        click(w->Button1);
        // Button1 searches with the window's default conditions. The 01 contract must be among the
        // results.
        QVERIFY(selectListed("05/2566", "01"));
        click(w->btnAdd_data1);
        // btnAdd_data1 must bring Panel2 to the front.
        QCOMPARE(w->frontPanel(), w->Panel2);
        // Forgets the boxes shown so far, so each test sees only the ones its own steps cause.
        dialogs.clear();
    }
    // Puts the record list's current row on the record of that order number.
    bool selectRecord(int orderNo)
    {
        for (int r = 1; r < w->StringGrid2->rowCount(); ++r) {
            // The order number is read from column 1 as text, so 3 matches the cell "3" only.
            if (w->StringGrid2->cell(1, r) == QString::number(orderNo)) {
                w->StringGrid2->setRow(r);
                return true;
            }
        }
        return false;
    }
    // Adds a record through the entry panel with OK to the confirmation.
    void addRecord(const QString& date, const QString& documentNo, const QString& amount)
    {
        click(w->bntAdd_data2);
        w->edtFN_Receip_Date3->setText(date);
        w->edtDocument_no3->setText(documentNo);
        w->edtBerg_Money3->setText(amount);
        click(w->Button3);
    }
    // Opens the status list of a record and adds one status with OK.
    void addStatus(const QString& status, const QString& remark = QString())
    {
        click(w->btnAdd_Data4);
        w->cmbinspec_status5->setEditText(status);
        w->edtinspec_remark5->setText(remark);
        click(w->btnSave_Data5);
    }

    // The rows of a statement, each row's columns joined by "|".
    QStringList rows(const QString& sql)
    {
        db::Query q(db.connection());
        q.add(sql);
        q.open();
        QStringList out;
        // Walks until eof, so an empty result gives an empty list. Each value is read through
        // asString.
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.result().columnCount(); ++c)
                cells << q.field(c).asString();
            out << cells.join('|');
        }
        return out;
    }
    QStringList gridRow(ui::StringGrid* grid, int row) const { return grid->rowCells(row); }
};

} // namespace ld::test
