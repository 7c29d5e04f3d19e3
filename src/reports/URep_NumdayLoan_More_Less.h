#pragma once
// Report 1.4-5: report 1.3 with a choice of which outstanding contracts to
// list: overdue by at most N days (those not yet due included), overdue by
// more than N days, or those with documents in inspection, whatever their
// due date. Outstanding here is the contract's stored repaid total against
// its loan; the dated repayments still split the repaid columns.
#include "URep_Dept_LoanDeb.h"

class QLineEdit;

namespace ld::reports {

class TfrmRep_NumdayLoan_More_Less : public TfrmRep_Dept_LoanDeb {
    Q_OBJECT
public:
    explicit TfrmRep_NumdayLoan_More_Less(db::Connection& connection, QWidget* parent = nullptr);
    ~TfrmRep_NumdayLoan_More_Less() override;

    QLineEdit* edtNum_loanDay = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // at most N days
    QRadioButton* RadioButton2 = nullptr; // more than N days
    QRadioButton* RadioButton5 = nullptr; // awaiting inspection

    // The as-of text of a run: the date, then the choice and N.
    static QString asOfWithChoice(const QString& asOfDate, DayFilter filter, int days);
    static SheetLayout reportSheetLayout(const QString& asOfText);
    static SheetLayout transactionSheetLayout(const QString& asOfText);

protected:
    void readOptions() override;
    void addStatement(db::Query& q, const ProcessDate& date) override;
    GridTitles reportTitles() const override;
    GridTitles flatTitles() const override;
    QString asOfText(const ProcessDate& date) const override;
    SheetLayout reportLayoutFor(const QString& asOf) const override { return reportSheetLayout(asOf); }
    SheetLayout transactionLayoutFor(const QString& asOf) const override { return transactionSheetLayout(asOf); }

private:
    DayFilter chosenFilter() const;

    // N as read by the run being prepared.
    int days_ = 30;
};

} // namespace ld::reports
