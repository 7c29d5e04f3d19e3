#pragma once
// The loan register window open as a child window on a fresh database, a
// clerk of profit centre 01 logged in on 18/03/2567, every box scripted.
#include "register/session_context.h"
#include "entry/UEntry_LoanDebtor.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "support/BeforeNextConfirm.h"
#include "support/FixtureDb.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

namespace ld::test {

using Shown = ScriptedDialogs::Shown;

inline const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
inline const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
inline const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");
inline const QString kBlankDate = QStringLiteral("  /  /    ");

struct LoanRegisterFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    entry::TfrmEntry_LoanDebtor* w = nullptr;

    explicit LoanRegisterFixture(const QDateTime& clock = QDateTime(QDate(2024, 3, 18), QTime(10, 20, 30)))
        : db(clock)
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().UserName = QStringLiteral("clerk");
        session().Today_BE = QStringLiteral("18/03/2567");
        session().Job_Code = QStringLiteral("A");
        main.setCentralWidget(area);
        main.resize(1366, 768);
    }

    // Opens the window once the fixture rows are in (its creation reads the
    // department list).
    void open()
    {
        w = ui::openChildWindow<entry::TfrmEntry_LoanDebtor>(area, db.connection());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Column 1 (contract numbers) of the grid's rows below the titles.
    QStringList listedContracts() const
    {
        QStringList out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->cell(1, r);
        return out;
    }
    // Puts the grid's current row on the contract of that number and profit centre.
    bool selectListed(const QString& contract, const QString& profit)
    {
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r) {
            if (w->StringGrid1->cell(1, r) == contract && w->listedProfitCodes().value(r - 1) == profit) {
                w->StringGrid1->setRow(r);
                return w->StringGrid1->row() == r;
            }
        }
        return false;
    }

    // One value of a statement's first row, as text ("" when there is no row).
    QString value(const QString& sql)
    {
        db::Query q(db.connection());
        q.add(sql);
        q.open();
        return q.eof() ? QString() : q.field(0).asString();
    }
    int count(const QString& sql)
    {
        db::Query q(db.connection());
        q.add(QStringLiteral("SELECT COUNT(*) FROM ") + sql);
        q.open();
        return int(q.field(0).asInteger());
    }
    // A column of one contract.
    QString column(const QString& profit, const QString& contract, const QString& col)
    {
        return value(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM TLD_Main_LoanDebtor WHERE Profit_code='")
                     + db::sqlText(profit) + QStringLiteral("' AND Contract_id='") + db::sqlText(contract)
                     + QStringLiteral("'"));
    }
};


} // namespace ld::test
