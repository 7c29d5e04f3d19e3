#include "OutstandingFixture.h"

namespace ld::test {

namespace {

ContractRow contract(const QString& id, const Opt& dept, const Opt& fact, const QString& loanDate, const QString& loan,
                     const Opt& deega)
{
    ContractRow c;
    c.contractId = id;
    c.deptCode = dept;
    c.factCode = fact;
    c.loanDate = loanDate;
    c.loanMoney = loan;
    c.deegaMoney = deega;
    c.empName = QStringLiteral("ผู้ยืม ") + id;
    return c;
}

void repay(FixtureDb& fx, const QString& id, const QString& date, const QString& type, const QString& amount)
{
    fx.addRepayment({QStringLiteral("01"), id, date, type, amount});
}

void inspect(FixtureDb& fx, const QString& id, const QString& money, const Opt& lastStatus, const QString& status,
             const QString& job)
{
    fx.addInspection({QStringLiteral("01"), id, money, lastStatus, status, job});
}

} // namespace

// Outstanding advances by unit and by contract. Faculty names are chosen so
// that Thai dictionary order differs from code-point order (a name beginning
// with the vowel แ sorts under its consonant พ), and so that a contract whose
// department or faculty is missing falls into a group without a name.
void fillOutstanding(FixtureDb& fx)
{
    const QString p = QStringLiteral("01");
    fx.addFaculty({p, QStringLiteral("EN"), QStringLiteral("วิศวกรรมศาสตร์")});
    fx.addFaculty({p, QStringLiteral("SC"), QStringLiteral("วิทยาศาสตร์")});
    fx.addFaculty({p, QStringLiteral("MD"), QStringLiteral("แพทยศาสตร์")});
    fx.addFaculty({p, QStringLiteral("QP"), QStringLiteral("สำนักงานอธิการบดี")});
    fx.addDepartment({p, QStringLiteral("D01"), QStringLiteral("EN"), QStringLiteral("ภาควิชาไฟฟ้า"), QStringLiteral("A"), QStringLiteral("V001")});
    fx.addDepartment({p, QStringLiteral("D02"), QStringLiteral("SC"), QStringLiteral("ภาควิชาเคมี"), QStringLiteral("A"), QStringLiteral("V002")});
    fx.addDepartment({p, QStringLiteral("D03"), QStringLiteral("MD"), QStringLiteral("ภาควิชาศัลยศาสตร์"), QStringLiteral("A"), QStringLiteral("V003")});
    fx.addDepartment({p, QStringLiteral("P01"), QStringLiteral("QP"), QStringLiteral("หน่วยตรวจสอบภายใน"), QStringLiteral("A"), QStringLiteral("V101")});
    fx.addDepartment({p, QStringLiteral("P02"), QStringLiteral("QP"), QStringLiteral("กองคลัง"), QStringLiteral("A"), QStringLiteral("V102")});
    fx.addDepartment({p, QStringLiteral("P03"), QStringLiteral("QP"), QStringLiteral("เครือข่ายวิจัย"), QStringLiteral("A"), QStringLiteral("V103")});
    fx.addDepartment({p, QStringLiteral("X99"), QStringLiteral("ZZ"), QStringLiteral("หน่วยงานไม่มีคณะ"), QStringLiteral("A"), QStringLiteral("V999")});

    const QString en = QStringLiteral("EN"), qp = QStringLiteral("QP");
    // 01/2567: repayments on, before and after 05/03/2567; four inspection
    // records: open awaiting, open returned for correction, closed, open
    // without a last status.
    ContractRow a = contract(QStringLiteral("01/2567"), QStringLiteral("D01"), en, QStringLiteral("2024-03-01"), QStringLiteral("10000"), QStringLiteral("1000"));
    a.successDate = QStringLiteral("2024-02-20");
    a.dueExtendDate = QStringLiteral("2024-02-29");
    fx.addContract(a);
    repay(fx, a.contractId, QStringLiteral("05/03/2567"), QStringLiteral("D"), QStringLiteral("2000"));
    repay(fx, a.contractId, QStringLiteral("01/03/2567"), QStringLiteral("I"), QStringLiteral("500"));
    repay(fx, a.contractId, QStringLiteral("06/03/2567"), QStringLiteral("P"), QStringLiteral("700"));
    repay(fx, a.contractId, QStringLiteral("15/02/2567"), QStringLiteral("P"), QStringLiteral("300"));
    inspect(fx, a.contractId, QStringLiteral("400"), QStringLiteral("รอตรวจสอบ"), QStringLiteral("A"), QStringLiteral("A"));
    inspect(fx, a.contractId, QStringLiteral("250"), QStringLiteral("ส่งคืนแก้ไข"), QStringLiteral("A"), QStringLiteral("P"));
    inspect(fx, a.contractId, QStringLiteral("999"), QStringLiteral("ส่งใช้แล้ว"), QStringLiteral("C"), QStringLiteral("A"));
    inspect(fx, a.contractId, QStringLiteral("50"), std::nullopt, QStringLiteral("A"), QStringLiteral("P"));

    // 02/2567: lent on the processing date, nothing repaid, due later.
    ContractRow b = contract(QStringLiteral("02/2567"), QStringLiteral("D01"), en, QStringLiteral("2024-03-05"), QStringLiteral("3000"), QStringLiteral("0"));
    b.dueExtendDate = QStringLiteral("2024-03-20");
    fx.addContract(b);
    // 03/2567: lent the day after, though repaid in part before.
    fx.addContract(contract(QStringLiteral("03/2567"), QStringLiteral("D01"), en, QStringLiteral("2024-03-06"), QStringLiteral("9999"), QStringLiteral("0")));
    repay(fx, QStringLiteral("03/2567"), QStringLiteral("01/03/2567"), QStringLiteral("D"), QStringLiteral("100"));
    // 04/2567: repaid in full before the processing date.
    fx.addContract(contract(QStringLiteral("04/2567"), QStringLiteral("D01"), en, QStringLiteral("2024-02-01"), QStringLiteral("1000"), QStringLiteral("0")));
    repay(fx, QStringLiteral("04/2567"), QStringLiteral("01/03/2567"), QStringLiteral("D"), QStringLiteral("1000"));
    // 05/2567: repaid in full only after the processing date; no voucher amount.
    fx.addContract(contract(QStringLiteral("05/2567"), QStringLiteral("D02"), QStringLiteral("SC"), QStringLiteral("2024-02-01"), QStringLiteral("2000"), std::nullopt));
    repay(fx, QStringLiteral("05/2567"), QStringLiteral("10/03/2567"), QStringLiteral("I"), QStringLiteral("2000"));
    // 06/2567: repaid beyond the loan, in the previous BE year (its text
    // 20/12/2566 is greater than 05/03/2567 read day first).
    ContractRow f = contract(QStringLiteral("06/2567"), QStringLiteral("D03"), QStringLiteral("MD"), QStringLiteral("2023-12-01"), QStringLiteral("1000"), QStringLiteral("0"));
    fx.addContract(f);
    repay(fx, f.contractId, QStringLiteral("20/12/2566"), QStringLiteral("D"), QStringLiteral("1200"));
    // 07/2567: department missing; 08/2567: department's faculty missing.
    fx.addContract(contract(QStringLiteral("07/2567"), QStringLiteral("NODEPT"), QString(), QStringLiteral("2024-03-01"), QStringLiteral("500"), QStringLiteral("0")));
    fx.addContract(contract(QStringLiteral("08/2567"), QStringLiteral("X99"), QStringLiteral("ZZ"), QStringLiteral("2024-03-01"), QStringLiteral("700"), QStringLiteral("0")));
    // Office of the president.
    fx.addContract(contract(QStringLiteral("09/2567"), QStringLiteral("P01"), qp, QStringLiteral("2024-03-04"), QStringLiteral("4000"), QStringLiteral("500")));
    repay(fx, QStringLiteral("09/2567"), QStringLiteral("04/03/2567"), QStringLiteral("D"), QStringLiteral("1000"));
    inspect(fx, QStringLiteral("09/2567"), QStringLiteral("600"), QStringLiteral("ส่งคืนแก้ไข"), QStringLiteral("A"), QStringLiteral("A"));
    fx.addContract(contract(QStringLiteral("10/2567"), QStringLiteral("P02"), qp, QStringLiteral("2024-02-01"), QStringLiteral("6000"), QStringLiteral("0")));
    // 11/2567: an office department, but the contract's own faculty is EN.
    fx.addContract(contract(QStringLiteral("11/2567"), QStringLiteral("P01"), en, QStringLiteral("2024-03-01"), QStringLiteral("800"), QStringLiteral("0")));
    // 12/2567: faculty QP on the contract, department missing.
    fx.addContract(contract(QStringLiteral("12/2567"), QStringLiteral("QPX"), qp, QStringLiteral("2024-03-01"), QStringLiteral("300"), QStringLiteral("0")));
    fx.addContract(contract(QStringLiteral("13/2567"), QStringLiteral("P03"), qp, QStringLiteral("2024-03-05"), QStringLiteral("1500"), QStringLiteral("0")));
    repay(fx, QStringLiteral("13/2567"), QStringLiteral("05/03/2567"), QStringLiteral("P"), QStringLiteral("200"));
}

} // namespace ld::test
