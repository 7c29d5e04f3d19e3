/*
 * Specialises the department report window for report 1.4-5 by overriding its hooks. An options
 * row with the day count and three filter choices is built before build assembles the window.
 * readOptions captures N into days_, and addStatement passes the chosen filter, N and department
 * to addOutstandingByDays. The title, as-of and sheet overrides then reshape the output. The
 * filter is read live from the radio buttons, while N changes only when readOptions runs.
 */
#include "URep_NumdayLoan_More_Less.h"

#include "platform/text/TextHelpers.h"
#include "platform/ui/WidgetBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ld::reports {

using sheet::HAlign;
using sheet::VAlign;

// The base is constructed with Deferred, and build is called only at the end, once the options row
// exists and its defaults (30 days, at most N) are set.
TfrmRep_NumdayLoan_More_Less::TfrmRep_NumdayLoan_More_Less(db::Connection& connection, QWidget* parent)
    : TfrmRep_Dept_LoanDeb(connection, parent, Deferred{})
{
    setObjectName(QStringLiteral("frmRep_NumdayLoan_More_Less"));
    setWindowTitle(QStringLiteral("frmRep_NumdayLoan_More_Less"));

    auto* options = new QWidget(this);
    options->setObjectName(QStringLiteral("DayOptions"));
    edtNum_loanDay = ui::lineEdit(options, "edtNum_loanDay", 5);
    edtNum_loanDay->setMaximumWidth(60);
    Label3 = ui::label(options, "Label3", QStringLiteral("วัน"));
    RadioButton1 = ui::radioButton(options, "RadioButton1", QStringLiteral("น้อยกว่าหรือเท่ากับ"));
    RadioButton2 = ui::radioButton(options, "RadioButton2", QStringLiteral("มากกว่า"));
    RadioButton5 = ui::radioButton(options, "RadioButton5", QStringLiteral("รอตรวจสอบ"));
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(edtNum_loanDay);
    row->addWidget(Label3);
    row->addWidget(RadioButton5);

    edtNum_loanDay->setText(QStringLiteral("30"));
    RadioButton1->setChecked(true);
    build(QStringLiteral("1.4-5 รายงานลูกหนี้เงินยืม(เกิน/ไม่เกิน 30 วัน)"), options);
}

TfrmRep_NumdayLoan_More_Less::~TfrmRep_NumdayLoan_More_Less() = default;

// Buttons are checked in the order inspection, then more than; otherwise the filter is at most N,
// so with no button checked it falls back to at most N.
DayFilter TfrmRep_NumdayLoan_More_Less::chosenFilter() const
{
    if (RadioButton5->isChecked())
        return DayFilter::AwaitingInspection;
    if (RadioButton2->isChecked())
        return DayFilter::MoreThan;
    return DayFilter::AtMost;
}

// With the inspection choice, days_ keeps the value of the previous run or its initial 30.
void TfrmRep_NumdayLoan_More_Less::readOptions()
{
    // N goes into the statement as the number read, never as typed text; a
    // text that is no whole number ends the run with the conversion error.
    // The inspection choice does not use it.
    if (chosenFilter() != DayFilter::AwaitingInspection)
        days_ = StrToInt(edtNum_loanDay->text());
}

void TfrmRep_NumdayLoan_More_Less::addStatement(db::Query& q, const ProcessDate& date)
{
    addOutstandingByDays(q, date, chosenFilter(), days_, chosenDepartment());
}

// Example: with MoreThan and 45 days, the as-of date is followed by two spaces, the "more than"
// words, 45 and the word for days. AwaitingInspection drops N and appends the inspection label in
// brackets.
QString TfrmRep_NumdayLoan_More_Less::asOfWithChoice(const QString& asOfDate, DayFilter filter, int days)
{
    switch (filter) {
    case DayFilter::AtMost:
        return asOfDate + QStringLiteral("  น้อยกว่าหรือเท่ากับ ") + QString::number(days) + QStringLiteral(" วัน ");
    case DayFilter::MoreThan:
        return asOfDate + QStringLiteral("  มากกว่า ") + QString::number(days) + QStringLiteral(" วัน ");
    case DayFilter::AwaitingInspection:
        break;
    }
    return asOfDate + QStringLiteral("  (รอตรวจสอบ) ");
}

// Combines the formatted date with the filter now checked and the N captured by readOptions.
QString TfrmRep_NumdayLoan_More_Less::asOfText(const ProcessDate& date) const
{
    return asOfWithChoice(asOfDateText(date.typed), chosenFilter(), days_);
}

// Starts from the department titles and keeps their row 0 except columns 2 to 4. Rows 1 and 2 are
// replaced with 19 blank cells each, labelled at columns 11, 13, 15 and 16 of row 1 and at columns
// 8 to 14 of row 2.
GridTitles TfrmRep_NumdayLoan_More_Less::reportTitles() const
{
    GridTitles t = departmentReportTitles();
    t.widths = {30, 100, 100, 100, 100, 100, 100, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 300, 300};
    t.rows[0][2] = QStringLiteral("วันที่เสร็จ สิ้นภารกิจ");
    t.rows[0][3] = QStringLiteral("วันที่ครบกำหนด (ขยายเวลา)");
    t.rows[0][4] = QStringLiteral("จำนวน วันที่เลย กำหนด");
    QStringList r1, r2;
    for (int c = 0; c < 19; ++c)
        r1 << QString(), r2 << QString();
    r1[11] = QStringLiteral("รอตรวจสอบ");
    r1[13] = QStringLiteral("ส่งคืนแก้ไข");
    r1[15] = QStringLiteral("รอส่งใช้");
    r1[16] = QStringLiteral("รวม");
    const char* row2[] = {"ใบนำฝาก", "ใบสำคัญ", "พัสดุ", "งานบัญชี", "งานพัสดุ", "งานบัญชี", "งานพัสดุ"};
    for (int i = 0; i < 7; ++i)
        r2[8 + i] = QString::fromUtf8(row2[i]);
    t.rows[1] = r1;
    t.rows[2] = r2;
    return t;
}

// Only the heading of column 14 differs from the base transaction titles.
GridTitles TfrmRep_NumdayLoan_More_Less::flatTitles() const
{
    GridTitles t = transactionTitles();
    t.rows[0][14] = QStringLiteral("รหัสหน่วยงาน ");
    return t;
}

// Keeps the base report layout but replaces file stem, title, as-of font, column formats and
// widths, header alignments and merges. The merges make I4:K5 one block and put a group heading in
// L4:Q4 over L5:M5 and N5:O5.
SheetLayout TfrmRep_NumdayLoan_More_Less::reportSheetLayout(const QString& asOf)
{
    SheetLayout l = TfrmRep_Dept_LoanDeb::reportSheetLayout(asOf);
    l.fileStem = QStringLiteral("Rep_NumdayLoan_More_Less");
    l.title = QStringLiteral("รายงานลูกหนี้เงินยืมทดรองจ่าย ");
    l.asOfFont = {ReportFont, 12, DarkBlue, true};
    l.columnFormats = {
        {QStringLiteral("K"), MoneyFormat, HAlign::Right},
        {QStringLiteral("B"), QString(), HAlign::Left},
        {QStringLiteral("C"), QString(), HAlign::Center},
        {QStringLiteral("H:J"), QString(), HAlign::Center},
        {QStringLiteral("R:S"), QString(), std::nullopt, 7, true},
        {QStringLiteral("A:Q"), QString(), std::nullopt, 7, false, VAlign::Center},
    };
    // P and Q keep their width.
    l.columnWidths = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12, 12, 10, 10, 0, 0, 33, 20};
    const auto both = [](const char* range) {
        return RangeAlignment{QString::fromLatin1(range), HAlign::Center, VAlign::Center};
    };
    l.headerAlignments = {both("A4:A6"), both("B4:B6"), both("C4:C6"), both("D4:D6"), both("E4:E6"),
                          both("F4:F6"), both("G4:G6"), both("H4:H6"), both("N4:N6"), both("O4:O6"),
                          both("I4"), {QStringLiteral("A4:S6"), HAlign::Center, std::nullopt}};
    l.headerMerges = {"A4:A6", "B4:B6", "C4:C6", "D4:D6", "E4:E6", "F4:F6", "G4:G6", "H4:H6",
                      "I4:K5", "L4:Q4", "L5:M5", "N5:O5"};
    return l;
}

// The transaction sheet reuses the base layout but stops at column Q, keeps K as money and aligns
// columns A, B, C and H to J.
SheetLayout TfrmRep_NumdayLoan_More_Less::transactionSheetLayout(const QString& asOf)
{
    SheetLayout l = TfrmRep_Dept_LoanDeb::transactionSheetLayout(asOf);
    l.fileStem = QStringLiteral("Rep_NumdayLoan_More_Less_Transaction");
    l.title = QStringLiteral("Transaction รายงานลูกหนี้เงินยืมทดรองจ่าย ");
    l.lastColumn = 17; // Q
    l.columnFormats = {{QStringLiteral("K"), MoneyFormat, HAlign::Right},
                       {QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("B"), QString(), HAlign::Left},
                       {QStringLiteral("C"), QString(), HAlign::Center},
                       {QStringLiteral("H:J"), QString(), HAlign::Center}};
    return l;
}

} // namespace ld::reports
