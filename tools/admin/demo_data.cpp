/*
 * Fills an empty loan register with seeded pseudo-random demo rows inside one transaction. One
 * std::mt19937_64 drives every choice, so the same seed and count reproduce the same rows. Profit
 * centres, faculties and departments are written first, with the departments kept in memory. Users
 * and status rows follow, then each contract with its repayment, inspection and inspection-detail
 * rows. Each table goes through its own BatchInsert, and every batch is flushed before the commit.
 */
#include "demo_data.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QStringList>
#include <random>
#include <vector>

namespace ld::admin {

namespace {

// Exactly 25 names, one for each faculty made below (13 + 7 + 5), so the running faculty index
// uses each name once.
const char* kFaculties[] = {
    "คณะวิทยาศาสตร์", "คณะวิศวกรรมศาสตร์", "คณะแพทยศาสตร์", "คณะพยาบาลศาสตร์", "คณะเกษตรศาสตร์",
    "คณะครุศาสตร์", "คณะมนุษยศาสตร์", "คณะสังคมศาสตร์", "คณะนิติศาสตร์", "คณะเศรษฐศาสตร์",
    "คณะบริหารธุรกิจ", "คณะสถาปัตยกรรมศาสตร์", "คณะเภสัชศาสตร์", "คณะทันตแพทยศาสตร์", "คณะสัตวแพทยศาสตร์",
    "คณะวิจิตรศิลป์", "คณะสื่อสารมวลชน", "คณะอุตสาหกรรมเกษตร", "คณะเทคนิคการแพทย์", "คณะสาธารณสุขศาสตร์",
    "สำนักงานอธิการบดี", "สำนักหอสมุด", "สำนักบริการวิชาการ", "บัณฑิตวิทยาลัย", "โรงพยาบาลมหาวิทยาลัย",
};
const char* kUnits[] = {
    "งานการเงิน", "งานพัสดุ", "งานบริหารทั่วไป", "งานบุคคล", "งานแผนงาน", "งานวิจัย", "งานบริการการศึกษา",
    "งานกิจการนักศึกษา", "งานอาคารสถานที่", "งานเทคโนโลยีสารสนเทศ", "ภาควิชาเคมี", "ภาควิชาฟิสิกส์",
    "ภาควิชาชีววิทยา", "ภาควิชาคณิตศาสตร์", "ภาควิชาภาษาไทย", "ภาควิชาภาษาอังกฤษ", "ศูนย์ปฏิบัติการ",
    "โครงการพิเศษ", "หน่วยประชาสัมพันธ์", "แผนกยานพาหนะ",
};
const char* kPurposes[] = {
    "ค่าใช้จ่ายในการเดินทางไปราชการ", "จัดประชุมวิชาการประจำปี", "จัดซื้อวัสดุสำนักงาน", "ค่าลงทะเบียนอบรมสัมมนา",
    "จัดกิจกรรมปฐมนิเทศนักศึกษาใหม่", "ค่าใช้จ่ายโครงการบริการวิชาการแก่ชุมชน", "ออกหน่วยแพทย์เคลื่อนที่",
    "ค่าตอบแทนวิทยากร", "จัดสอบคัดเลือกบุคคลเข้าศึกษา", "ซ่อมแซมครุภัณฑ์", "ศึกษาดูงานต่างประเทศ",
    "ค่าอาหารและเครื่องดื่มในการประชุม",
};
const char* kTitles[] = {"นาย", "นาง", "นางสาว", "ดร.", "ผศ.", "รศ."};
const char* kFirstNames[] = {"สมชาย", "สมหญิง", "วิชัย", "อรุณี", "ประเสริฐ", "กาญจนา", "ธีรพงษ์", "เพ็ญศรี",
                             "อำนาจ", "ศิริพร", "ณัฐวุฒิ", "ปิยะนุช", "เกียรติศักดิ์", "อุไรวรรณ", "ไพโรจน์", "แสงเดือน"};
const char* kLastNames[] = {"ใจดี", "ศรีสุข", "แก้วมณี", "บุญมา", "ทองคำ", "วงศ์ใหญ่", "เรืองศรี", "อินทร์แก้ว",
                            "สุวรรณรัตน์", "โพธิ์ทอง", "จันทร์เพ็ญ", "ไชยวงศ์"};
const char* kStatuses[] = {"รอตรวจสอบ", "กำลังตรวจสอบ", "ส่งคืนแก้ไข", "ตรวจสอบแล้ว", "ส่งฝ่ายบัญชี"};

// One generated department: its profit centre, its six-character code and its faculty code; each
// contract copies all three into its rows.
struct Department {
    QString profit, code, fact;
};

// Wraps the text returned by db::sqlText in single quotes; every text value of the INSERTs goes
// through here.
QString q(const QString& s) { return QLatin1Char('\'') + db::sqlText(s) + QLatin1Char('\''); }
QString q(const char* s) { return q(QString::fromUtf8(s)); }
// Formats satang as baht with two decimals: 123456 gives 1234.56 and 5 gives 0.05.
QString money(std::int64_t satang)
{
    return QStringLiteral("%1.%2").arg(satang / 100).arg(satang % 100, 2, 10, QLatin1Char('0'));
}
// Buddhist-era dd/MM/yyyy with the year moved by 543: 5 March 2024 gives 05/03/2567.
QString beText(const QDate& d)
{
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year() + 543);
}
QString isoText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Collects rows of one table and writes them as multi-row INSERTs.
class BatchInsert {
public:
    BatchInsert(db::Connection& c, QString head) : connection_(c), head_(std::move(head)) {}
    ~BatchInsert() = default;
    // Each row becomes one parenthesised tuple of already-quoted values. The 200th row sends the
    // batch at once, so one table's rows can reach the database between another table's batches.
    void add(const QStringList& values)
    {
        rows_ << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        if (rows_.size() == 200)
            flush();
    }
    // An empty buffer sends nothing. The destructor does not flush, so rows still held when the
    // object goes away are never written, and callers flush each batch themselves.
    void flush()
    {
        if (rows_.isEmpty())
            return;
        db::Query query(connection_);
        query.add(head_);
        query.add(QStringLiteral("VALUES ") + rows_.join(QStringLiteral(",\n")));
        query.execSQL();
        rows_.clear();
    }

private:
    db::Connection& connection_;
    QString head_;
    QStringList rows_;
};

} // namespace

// The count guard runs before anything is written; a register holding even one contract raises
// db::DbError.
void loadDemoData(db::Connection& connection, int contracts, std::uint64_t seed)
{
    {
        db::Query check(connection);
        check.add(QStringLiteral("SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor"));
        check.open();
        if (check.fieldByName(QStringLiteral("n")).asInteger() > 0)
            throw db::DbError(QStringLiteral("The database already holds contracts; demo data goes into an empty register only."));
    }
    // uniform's bounds are both inclusive, and pick draws one element of a fixed name array. All
    // three lambdas share this engine, so the order of draws fixes the data.
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto pick = [&](const auto& list) { return QString::fromUtf8(list[uniform(0, int(std::size(list)) - 1)]); };

    db::Transaction tx(connection);

    // Profit centres with their share of faculties and of the contracts.
    const QStringList profits = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // Per profit centre 01, 02 and 03: faculty count, department count and the share of contracts
    // placed there.
    const int facultiesPerProfit[] = {13, 7, 5};
    const int departmentsPerProfit[] = {240, 100, 60};
    const double contractShare[] = {0.6, 0.25, 0.15};

    BatchInsert faculties(connection, QStringLiteral("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name)"));
    BatchInsert departments(connection, QStringLiteral(
        "INSERT INTO TLDR_DeptCode (Profit_code, Dept_Code, Fact_code, Dept_Name, Dept_status, Vendor_ID)"));
    std::vector<std::vector<Department>> deptsOf(profits.size());
    int facultyIndex = 0;
    int vendor = 100001;
    for (int p = 0; p < profits.size(); ++p) {
        const int facultyBase = facultyIndex;
        QStringList facts;
        // Faculty codes restart at 01 in each profit centre while facultyIndex keeps counting
        // across them.
        for (int f = 1; f <= facultiesPerProfit[p]; ++f, ++facultyIndex) {
            const QString code = QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0'));
            facts << code;
            faculties.add({q(profits[p]), q(code), q(kFaculties[facultyIndex % std::size(kFaculties)])});
        }
        for (int d = 1; d <= departmentsPerProfit[p]; ++d) {
            // Departments go round-robin over the centre's faculties, with a code of faculty plus
            // four-digit ordinal. In profit 02 (7 faculties), department 9 falls to faculty 02 and
            // gets 020009.
            const QString fact = facts[(d - 1) % facts.size()];
            const QString code = fact + QStringLiteral("%1").arg(d, 4, 10, QLatin1Char('0'));
            const QString name = pick(kUnits) + QLatin1Char(' ') + QString::fromUtf8(kFaculties[(facultyBase + (d - 1) % facts.size()) % std::size(kFaculties)]);
            // About 3% of departments are marked C, the rest A; vendor IDs count up from 100001
            // across all centres.
            const bool cancelled = chance(0.03);
            departments.add({q(profits[p]), q(code), q(fact), q(name), q(cancelled ? "C" : "A"),
                             q(QString::number(vendor++))});
            deptsOf[size_t(p)].push_back({profits[p], code, fact});
        }
    }
    // Sends the last partial batches, so every faculty and department row is written before the
    // users and contracts.
    faculties.flush();
    departments.flush();

    {
        BatchInsert users(connection, QStringLiteral(
            "INSERT INTO TLDR_User (UserName, password, User_status, Profit_code, Fact_code, Dept_Code, Job_Code, "
            "section, U_Surname, U_F_Name, U_L_Name)"));
        struct U { const char* name; int section; const char* profit; const char* job; };
        const U demoUsers[] = {{"finance", 70, "01", "A"}, {"supplies", 70, "01", "P"}, {"inspector", 65, "01", "A"},
                               {"reports", 45, "01", "A"}, {"viewer", 30, "01", "A"}, {"finance02", 75, "02", "A"},
                               {"finance03", 75, "03", "A"}};
        for (const U& u : demoUsers)
            users.add({q(u.name), q("demo1234"), q("Y"), q(u.profit), q(""), q(""), q(u.job),
                       QString::number(u.section), q(pick(kTitles)), q(pick(kFirstNames)), q(pick(kLastNames))});
        users.flush();
        // Status rows go to profit centres 02 and 03 only, one for each entry of kStatuses.
        for (int p = 1; p < profits.size(); ++p)
            for (const char* s : kStatuses) {
                db::Query status(connection);
                status.add(QStringLiteral("INSERT INTO TLDR_inspec_status (Profit_code, inspec_status) VALUES (%1, %2)")
                               .arg(q(profits[p]), q(s)));
                status.execSQL();
            }
    }

    BatchInsert loans(connection, QStringLiteral(
        "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, date_entry, Fact_code, Dept_Code, loan_date, "
        "success_date, NoDate_loan, loan_due_date, loan_due_Extend_date, Important_doc, loan_object, loan_emp_name, "
        "loan_money, song_chai_money, loan_deega_money, loan_deega_date, remark2, User_Entry, Book_No, Receive_No, "
        "Organized_date, Debt_number, Extend_time, Extend_time2, Extend_time3)"));
    BatchInsert received(connection, QStringLiteral(
        "INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, "
        "Received_Doc_Type_Date, Received_Doc_no, Received_Deega, Amount_received, Doc_type, Received_JV_Doc, "
        "Received_detail, User_Entry, Date_Entry)"));
    BatchInsert inspections(connection, QStringLiteral(
        "INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, FN_Receip_Date, Document_no, "
        "Berg_Money, Last_Status, User_entry_MainInspec, date_entry_mainInspec, Inspection_status, Job_Code_Entnry)"));
    BatchInsert details(connection, QStringLiteral(
        "INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no, Inspecttion_detail_no, "
        "inspec_datail_date, inspec_status, inspec_remark, date_entry_inspec_detail, user_entry_inspec_detail)"));

    // Loan dates fall on any day of this range, so their Buddhist-era years run 2558 to 2567 and
    // index the per-year counters from 0.
    const QDate first(2015, 1, 1); // 2558 BE
    const QDate today(2024, 12, 31);
    const int span = int(first.daysTo(today));
    // Contract numbers run per profit centre and BE year: 01/2566, 02/2566 ...;
    // past 99 contracts in a year the number takes an overflow block of four
    // digits so that every number stays unique within its profit centre.
    std::vector<std::vector<int>> sequence(profits.size(), std::vector<int>(20, 0));
    const int dayDistances[] = {15, 30, 30, 45, 60};

    for (int k = 0; k < contracts; ++k) {
        const double r = std::uniform_real_distribution<double>(0, 1)(rng);
        // Cumulative shares: r below 0.6 picks 01, below 0.85 picks 02, otherwise 03.
        const int p = r < contractShare[0] ? 0 : r < contractShare[0] + contractShare[1] ? 1 : 2;
        const Department& dept = deptsOf[size_t(p)][size_t(uniform(0, int(deptsOf[size_t(p)].size()) - 1))];
        const QDate loanDate = first.addDays(uniform(0, span));
        const int yearBE = loanDate.year() + 543;
        const int seq = sequence[size_t(p)][size_t(yearBE - 2558)]++;
        // The first 99 contracts of a year are 01/2558 to 99/2558. In 2558 seq 99 becomes 01/1001
        // and seq 198 becomes 01/1002; in 2559 seq 99 becomes 01/1901.
        const QString contractId = seq < 99
            ? QStringLiteral("%1/%2").arg(seq + 1, 2, 10, QLatin1Char('0')).arg(yearBE)
            : QStringLiteral("%1/%2").arg(seq % 99 + 1, 2, 10, QLatin1Char('0')).arg(1000 + (yearBE - 2558) * 900 + seq / 99);
        const QDate successDate = loanDate.addDays(uniform(0, 30));
        // 30 appears twice, so a 30-day term is drawn twice as often; 8% of contracts get a due
        // date extended by 30 days.
        const int days = dayDistances[uniform(0, 4)];
        const QDate dueDate = successDate.addDays(days);
        const bool extended = chance(0.08);
        const QDate extendedDate = extended ? dueDate.addDays(30) : dueDate;

        // Amounts: mostly a few thousand baht, now and then a large project.
        std::lognormal_distribution<double> amount(9.2, 1.0);
        // A log-normal draw in whole baht, median about 9,900, turned to satang and held between
        // 500.00 and 1,500,000.00 baht. 30% of amounts get 1 to 99 satang added.
        std::int64_t lent = std::clamp<std::int64_t>(std::llround(amount(rng)) * 100, 50000, 150000000);
        if (chance(0.3))
            lent += uniform(1, 99);

        // Older contracts are mostly cleared; recent ones partly.
        const int ageDays = int(loanDate.daysTo(today));
        const bool cleared = ageDays > 365 ? chance(0.9) : ageDays > 60 ? chance(0.5) : chance(0.1);
        std::int64_t deega = 0;
        // 5% of contracts carry a deega of a half to a fifth of the loan, taken off what the
        // repayments must cover.
        if (chance(0.05))
            deega = lent / uniform(2, 5);
        const std::int64_t toRepay = lent - deega;
        int repayments = cleared ? uniform(1, 6) : uniform(0, 3);
        if (toRepay <= 0)
            repayments = 0;
        std::int64_t repaid = 0;
        QDate paidOn = successDate;
        const char* kinds[] = {"D", "I", "P"};
        for (int n = 1; n <= repayments; ++n) {
            // A cleared contract's last repayment takes the whole remainder, so its parts add up
            // exactly to toRepay. Other parts take 10 to 60% of what is left: 40% of 100000 satang
            // leaves 60000.
            std::int64_t part = n == repayments && cleared ? toRepay - repaid
                                                          : (toRepay - repaid) * uniform(10, 60) / 100;
            if (part <= 0)
                break;
            // Each repayment falls 1 to 20 days after the previous one, starting from the success
            // date.
            paidOn = paidOn.addDays(uniform(1, 20));
            const QString kind = QString::fromLatin1(kinds[uniform(0, 2)]);
            received.add({q(dept.profit), q(contractId), QString::number(n), q(beText(paidOn)), q(kind),
                          q(beText(paidOn)), q(QStringLiteral("ศธ %1/%2").arg(uniform(100, 9999)).arg(paidOn.year() + 543)),
                          q(QString::number(uniform(1, 99999))), money(part),
                          q(kind == QLatin1String("D") ? "เงินสด" : "ใบสำคัญ"),
                          q(QStringLiteral("JV%1").arg(uniform(1000, 99999))), q(pick(kPurposes)), q("finance"),
                          q(beText(paidOn))});
            repaid += part;
        }
        // A few stored totals disagree with their repayment rows, as the
        // consistency report is meant to find.
        const std::int64_t storedRepaid = chance(0.005) ? repaid + uniform(1, 50000) : repaid;

        const QString title = pick(kTitles);
        const QString borrower = title + pick(kFirstNames) + QLatin1Char(' ') + pick(kLastNames);
        // The entry, deega and organized dates are Buddhist-era text, while the loan, success and
        // due dates are ISO. song_chai_money takes storedRepaid, so the rare mismatch shows in the
        // stored total only.
        loans.add({q(dept.profit), q(contractId), q(beText(loanDate)), q(dept.fact), q(dept.code), q(isoText(loanDate)),
                   q(isoText(successDate)), QString::number(days), q(isoText(dueDate)), q(isoText(extendedDate)),
                   q(QStringLiteral("บจ%1/%2").arg(uniform(1, 9999)).arg(yearBE)), q(pick(kPurposes)), q(borrower),
                   money(lent), money(storedRepaid), money(deega), q(deega ? beText(successDate.addDays(10)) : QString()),
                   q(chance(0.1) ? QStringLiteral("ติดตามทวงถาม") : QString()), q("finance"),
                   q(QStringLiteral("ศธ 0514/%1").arg(uniform(1, 9999))), q(QString::number(uniform(1, 99999))),
                   q(chance(0.7) ? beText(loanDate) : QStringLiteral("  /  /    ")), q(QString::number(uniform(1, 99999))),
                   q(extended ? QStringLiteral("ขยายเวลา 30 วัน") : QString()), q(QString()), q(QString())});

        // Inspection records of the documents handed in, with their status history.
        const int records = uniform(0, 3);
        for (int n = 1; n <= records; ++n) {
            const QDate handedIn = successDate.addDays(uniform(1, 40));
            // Only a cleared contract can close a record, 70% of the time. A closed record's last
            // step gets the fixed closing status and remark, and Last_Status copies the last
            // step's status.
            const bool closed = cleared && chance(0.7);
            int steps = uniform(1, 3);
            QString last;
            for (int s = 1; s <= steps; ++s) {
                last = s == steps && closed ? QStringLiteral("ส่งใช้แล้ว") : pick(kStatuses);
                // Step s is dated s times 1 to 7 days after hand-in, so later steps tend to fall
                // later but need not.
                const QDate on = handedIn.addDays(s * uniform(1, 7));
                details.add({q(dept.profit), q(contractId), QString::number(n), QString::number(s), q(beText(on)), q(last),
                             q(closed && s == steps ? QStringLiteral("Entry From MENU ส่งใช้") : QString()),
                             q(beText(on)), q("inspector")});
            }
            inspections.add({q(dept.profit), q(contractId), QString::number(n), q(beText(handedIn)),
                             q(QStringLiteral("ศธ 0514.%1/%2").arg(uniform(1, 30)).arg(uniform(100, 9999))),
                             money(lent * uniform(20, 100) / 100), q(last), q("inspector"), q(beText(handedIn)),
                             q(closed ? "C" : "A"), q(chance(0.7) ? "A" : "P")});
        }
    }
    // Each contract table still holds its last partial batch, so all four are flushed before the
    // commit.
    loans.flush();
    received.flush();
    inspections.flush();
    details.flush();
    tx.commit();
}

} // namespace ld::admin
