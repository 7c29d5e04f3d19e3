/*
 * Builds the SQL of the repayment window on a db::Query and checks a repayment before it is
 * written. Repayment rows in TLD_Received are read, inserted, updated and deleted by profit
 * centre, contract and Order_no. The contract's repaid total, voucher amount and voucher date go
 * to TLD_Main_LoanDebtor, and an inspection record's close goes to TLD_MainInspction. The two
 * overrun functions compare whole satang; they return an empty string while the loan still covers
 * repaid plus voucher, and otherwise a multi-line message built from fixed fragments.
 */
#include "RepaymentStatements.h"

#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/TextHelpers.h"

#include <QDate>
#include <QRegularExpression>

namespace ld::entry {

using db::lit;
using db::num;

namespace {

// These fragments are shared by both overrun messages, so the two messages read alike.
const QString kOverrun = QStringLiteral("จำนวนเงินคืน มากกว่าจำนวนเงินที่ยืม ");
const QString kLoan = QStringLiteral("จำนวนเงินที่ยืม : ");
const QString kRepaidAndVoucher = QStringLiteral("จำนวนเงินส่งใช้ + ฎีกา :");

} // namespace

void addRepaymentRows(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("Select * FROM TLD_Received"));
    s.add("Where (Profit_code=" + lit(profit) + ")");
    s.add("And (Contract_id =" + lit(contract) + ")");
    // The server returns the rows in the order of its key; the embedded
    // database may read them through the amount index, so the order is asked.
    s.add(QStringLiteral("Order by Order_no"));
}

void addRepaymentRowNumbers(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("SELECT *"));
    s.add(QStringLiteral("FROM TLD_Received"));
    s.add("Where Profit_code =" + lit(profit));
    s.add("And Contract_id = " + lit(contract));
    s.add(QStringLiteral("Order by Order_no"));
}

void addRepaymentRow(db::Query& s, const QString& profit, const QString& contract, qint64 orderNo)
{
    s.add(QStringLiteral("SELECT *"));
    s.add(QStringLiteral("FROM TLD_Received"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("and Contract_id=" + lit(contract));
    s.add("and Order_no=" + num(orderNo));
}

void addRepaymentSum(db::Query& s, const QString& profit, const QString& contract)
{
    // SUM over no rows is NULL, and ISNULL turns that into 0, so a contract with no repayments
    // reads Total = 0.
    s.add(QStringLiteral("SELECT ISNULL(SUM(Amount_received), 0) AS Total"));
    s.add(QStringLiteral("FROM TLD_Received"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("and Contract_id=" + lit(contract));
}

RepaymentRow repaymentRow(const RepaymentInput& in)
{
    // The brace list must follow RepaymentRow's field order; only the amount is converted, with
    // its commas removed first.
    return {in.dateReceived, in.docType, in.docTypeDate, in.docNo, in.deega,
            Money::parse(DeleteComma(in.amount)), in.voucherNo, in.jvDoc, in.detail};
}

bool isCalendarBEDate(const QString& text)
{
    // The pattern needs exactly two, two and four digits, so a one-digit day or an untouched date
    // mask fails here.
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    // The Buddhist-era year minus 543 goes to QDate: "29/02/2567" is 29 Feb 2024 and passes, while
    // "31/04/2567" names no real day and fails.
    return QDate(m.captured(3).toInt() - 543, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

QString repaymentOverrunMessage(const MoneyPosition& pos, const QString& amountText, Money amount, bool editing,
                                Money oldAmount)
{
    // When editing, the old amount is already inside repaidAndVoucher, so only the difference
    // counts. Loan 10,000.00, repaid + voucher 9,500.00: a new 600.00 makes 10,100.00 and gives
    // the message, while editing 200.00 to 600.00 adds 400.00, makes 9,900.00 and passes.
    const Money added = editing ? amount - oldAmount : amount;
    // Comparing whole satang keeps the test exact, and reaching the loan exactly is allowed.
    if (pos.loan.satang >= pos.repaidAndVoucher.satang + added.satang)
        return {};
    const QString nl = QStringLiteral("\n");
    QString m = kOverrun + nl + kLoan + pos.loanText + nl + QStringLiteral("จำนวนที่คืน ครั้งนี้ :") + amountText + nl;
    if (editing) {
        m += QStringLiteral("จำนวนเงินที่เพิ่ม :") + added.format() + nl;
        m += kRepaidAndVoucher + pos.repaidAndVoucherText + nl;
        m += QStringLiteral("จำนวนเงินส่งใช้ + ฎีกา + เงินเพิ่ม :") + (pos.repaidAndVoucher + added).format() + nl;
    } else {
        m += kRepaidAndVoucher + pos.repaidAndVoucherText + nl;
        m += QStringLiteral("จำนวนเงินส่งใช้ + ฎีกา+เงินเพิ่ม :") + (pos.repaidAndVoucher + added).format() + nl;
    }
    return m;
}

QString voucherOverrunMessage(Money loan, const QString& loanText, Money repaid, Money voucher,
                              const QString& voucherText)
{
    // Loan 10,000.00 and repaid 8,000.00: a voucher of 2,000.00 reaches the loan exactly and
    // passes, while 2,500.00 gives the message.
    if (loan.satang >= repaid.satang + voucher.satang)
        return {};
    const QString nl = QStringLiteral("\n");
    // The last line prints repaid + voucher computed here; the loan and voucher lines use the
    // texts as passed.
    return kOverrun + nl + kLoan + loanText + nl + QStringLiteral("จำนวนที่ฏีกา :") + voucherText + nl
        + kRepaidAndVoucher + (repaid + voucher).format() + nl;
}

void addRepaymentInsert(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                        const RepaymentRow& row, const QString& user, const QString& today)
{
    // voucherNo goes into Doc_type and docType into Received_Doc_Type; addRepaymentUpdate pairs
    // them the same way, so the two must change together.
    a.add(QStringLiteral("INSERT INTO TLD_Received"));
    a.add(QStringLiteral("(Profit_code, Contract_id"));
    a.add(QStringLiteral(", Order_no, Date_Received"));
    a.add(QStringLiteral(", Doc_type, Amount_received"));
    a.add(QStringLiteral(", Received_detail"));
    a.add(QStringLiteral(", Received_Doc_no,Received_Deega"));
    a.add(QStringLiteral(", Received_JV_Doc"));
    a.add(QStringLiteral(", Received_Doc_Type, Received_Doc_Type_Date"));
    a.add(QStringLiteral(",User_Entry,Date_Entry) "));
    a.add(QStringLiteral("VALUES"));
    a.add("(" + lit(profit) + "," + lit(contract));
    a.add("," + num(orderNo) + "," + lit(row.dateReceived));
    a.add("," + lit(row.voucherNo) + "," + num(row.amount));
    a.add("," + lit(row.detail));
    a.add("," + lit(row.docNo) + "," + lit(row.deega));
    a.add("," + lit(row.jvDoc));
    a.add("," + lit(row.docType) + "," + lit(row.docTypeDate));
    // User_Entry and Date_Entry are set only here; addRepaymentUpdate leaves them as inserted.
    a.add("," + lit(user) + "," + lit(today) + ")");
}

void addRepaymentUpdate(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                        const RepaymentRow& row)
{
    a.add(QStringLiteral("UPDATE TLD_Received"));
    a.add("SET Date_Received =" + lit(row.dateReceived));
    a.add(", Received_Doc_Type =" + lit(row.docType));
    a.add(", Received_Doc_Type_Date =" + lit(row.docTypeDate));
    a.add(", Doc_type =" + lit(row.voucherNo));
    a.add(", Received_detail =" + lit(row.detail));
    a.add(", Amount_received =" + num(row.amount));
    a.add(", Received_Doc_no =" + lit(row.docNo));
    a.add(", Received_Deega =" + lit(row.deega));
    a.add(", Received_JV_Doc =" + lit(row.jvDoc));
    a.add("WHERE Profit_code = " + lit(profit));
    a.add("And Contract_id = " + lit(contract));
    a.add("And Order_no = " + num(orderNo));
}

void addRepaymentDelete(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo)
{
    // Only this row goes; the contract's song_chai_money keeps its old value until
    // addRepaidTotalUpdate writes a new one.
    a.add(QStringLiteral("DELETE FROM TLD_Received"));
    a.add("WHERE Profit_code = " + lit(profit));
    a.add("And Contract_id = " + lit(contract));
    a.add("And Order_no = " + num(orderNo));
}

void addRepaidTotalUpdate(db::Query& a, const QString& profit, const QString& contract, Money total)
{
    a.add(QStringLiteral("UPDATE TLD_Main_LoanDebtor"));
    // The total is set as passed, not added to, so it must be the full sum, such as
    // addRepaymentSum's Total.
    a.add("SET  song_chai_money =" + num(total));
    a.add("WHERE Profit_code = " + lit(profit));
    a.add("And Contract_id = " + lit(contract));
}

void addVoucherUpdate(db::Query& a, const QString& profit, const QString& contract, Money voucher,
                      const QString& voucherDate, const QString& remark)
{
    a.add(QStringLiteral("UPDATE TLD_Main_LoanDebtor"));
    // The voucher amount, its date and remark2 are overwritten together, each with the value
    // passed.
    a.add("SET  loan_deega_money =" + num(voucher));
    a.add(", loan_deega_date =" + lit(voucherDate));
    a.add(", remark2 =" + lit(remark));
    a.add("WHERE Profit_code = " + lit(profit));
    a.add("And Contract_id = " + lit(contract));
}

void addInspectionRecordClose(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo)
{
    a.add(QStringLiteral("UPDATE TLD_MainInspction"));
    // The fixed closing status text and Inspection_status 'C' are set in one statement, replacing
    // the 'A' that addInspectionRecordInsert wrote.
    a.add(QStringLiteral("SET Last_Status ='ส่งใช้แล้ว'"));
    a.add(QStringLiteral(",Inspection_status='C'"));
    a.add("Where Profit_code=" + lit(profit));
    a.add("AND Contract_id=" + lit(contract));
    a.add("AND Inspecttion_Order_no=" + num(orderNo));
}

} // namespace ld::entry
