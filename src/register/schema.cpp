#include "schema.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite_functions.h"


namespace ld::schema {

namespace {

// Column kinds of the embedded database. Text columns compare as the server
// does (letter case and trailing blanks ignored, Thai dictionary order).
const QString T = QStringLiteral("TEXT COLLATE %1").arg(QLatin1String(db::kTextCollation));
const QString MONEY = QStringLiteral("NUMERIC(19,4)");
const QString INT = QStringLiteral("INTEGER");
const QString DATE = QStringLiteral("TEXT");

struct Column {
    QString name;
    QString type;
    bool notNull = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList key;          // identifying columns; empty when rows may repeat
    QStringList dateColumns;  // columns holding a database date
};

Column c(const char* name, const QString& type, bool notNull = false) { return {QString::fromLatin1(name), type, notNull}; }

QList<Table> tables()
{
    return {
        {"TLDR_Version", {c("Version_NO", T)}, {}, {}},
        {"TLDR_User",
         {c("UserName", T), c("password", T), c("User_status", T), c("Profit_code", T), c("Fact_code", T),
          c("Dept_Code", T), c("Job_Code", T), c("section", INT), c("U_Surname", T), c("U_F_Name", T),
          c("U_L_Name", T)},
         {}, {}},
        {"TLDR_Factcode", {c("Profit_code", T, true), c("Fact_code", T, true), c("Fact_name", T)},
         {"Profit_code", "Fact_code"}, {}},
        {"TLDR_DeptCode",
         {c("Profit_code", T, true), c("Dept_Code", T, true), c("Fact_code", T), c("Dept_Name", T),
          c("Dept_status", T), c("Vendor_ID", T)},
         {"Profit_code", "Dept_Code"}, {}},
        {"TLD_Main_LoanDebtor",
         {c("Profit_code", T, true), c("Contract_id", T, true), c("order_no", INT), c("date_entry", T),
          c("Fact_code", T), c("Dept_Code", T), c("loan_date", DATE), c("success_date", DATE),
          c("NoDate_loan", INT), c("loan_due_date", DATE), c("loan_due_Extend_date", DATE),
          c("Important_doc", T), c("loan_object", T), c("loan_emp_name", T), c("loan_money", MONEY),
          c("song_chai_money", MONEY), c("loan_deega_money", MONEY), c("loan_deega_date", T), c("remark2", T),
          c("User_Entry", T), c("Book_No", T), c("Receive_No", T), c("Organized_date", T), c("Debt_number", T),
          c("Extend_time", T), c("Extend_time2", T), c("Extend_time3", T)},
         {"Profit_code", "Contract_id"},
         {"loan_date", "success_date", "loan_due_date", "loan_due_Extend_date"}},
        {"TLD_Received",
         {c("Profit_code", T, true), c("Contract_id", T, true), c("Order_no", INT, true), c("Date_Received", T),
          c("Received_Doc_Type", T), c("Received_Doc_Type_Date", T), c("Received_Doc_no", T),
          c("Received_Deega", T), c("Amount_received", MONEY), c("Doc_type", T), c("Received_JV_Doc", T),
          c("Received_detail", T), c("User_Entry", T), c("Date_Entry", T)},
         {"Profit_code", "Contract_id", "Order_no"}, {}},
        {"TLD_Deega",
         {c("Profit_code", T, true), c("Contract_id", T, true), c("DeegaOrder_no", INT, true), c("Deega_Date", T),
          c("Fund_type", T), c("Deega_Money", MONEY)},
         {"Profit_code", "Contract_id", "DeegaOrder_no"}, {}},
        {"TLD_MainInspction",
         {c("Profit_code", T, true), c("Contract_id", T, true), c("Inspecttion_Order_no", INT, true),
          c("FN_Receip_Date", T), c("Document_no", T), c("Berg_Money", MONEY), c("Last_Status", T),
          c("User_entry_MainInspec", T), c("date_entry_mainInspec", T), c("Inspection_status", T),
          c("Job_Code_Entnry", T)},
         {"Profit_code", "Contract_id", "Inspecttion_Order_no"}, {}},
        {"TLD_Inspction_Detail",
         {c("Profit_code", T, true), c("Contract_id", T, true), c("Inspecttion_Order_no", INT, true),
          c("Inspecttion_detail_no", INT, true), c("inspec_datail_date", T), c("inspec_status", T),
          c("inspec_remark", T), c("date_entry_inspec_detail", T), c("user_entry_inspec_detail", T)},
         {"Profit_code", "Contract_id", "Inspecttion_Order_no", "Inspecttion_detail_no"}, {}},
        {"TLDR_inspec_status", {c("Profit_code", T), c("inspec_status", T)}, {}, {}},
        {"TLDR_Delete_MainLoan_log",
         {c("Profit_code", T), c("Contract_id", T), c("date_entry", T), c("Dept_Code", T), c("loan_date", DATE),
          c("success_date", DATE), c("NoDate_loan", INT), c("loan_due_date", DATE), c("loan_object", T),
          c("loan_emp_name", T), c("loan_money", MONEY), c("User_Entry", T), c("User_Delete", T),
          c("Delete_Date", T), c("Delete_Time", T)},
         {}, {}},
    };
}

// Indexes for the joins and lookups the windows and reports make.
const char* kIndexes[] = {
    "CREATE INDEX ix_user_name ON TLDR_User (UserName)",
    "CREATE INDEX ix_dept_fact ON TLDR_DeptCode (Fact_code)",
    "CREATE INDEX ix_dept_vendor ON TLDR_DeptCode (Vendor_ID)",
    "CREATE INDEX ix_loan_contract ON TLD_Main_LoanDebtor (Contract_id)",
    "CREATE INDEX ix_loan_dept ON TLD_Main_LoanDebtor (Dept_Code)",
    "CREATE INDEX ix_loan_fact ON TLD_Main_LoanDebtor (Fact_code)",
    "CREATE INDEX ix_loan_date ON TLD_Main_LoanDebtor (loan_date)",
    "CREATE INDEX ix_received_contract ON TLD_Received (Contract_id)",
    // Sums of the repayments per contract (the repaid-total consistency
    // report) read this index alone, without visiting the rows.
    "CREATE INDEX ix_received_amount ON TLD_Received (Profit_code, Contract_id, Amount_received)",
    "CREATE INDEX ix_deega_contract ON TLD_Deega (Contract_id)",
    "CREATE INDEX ix_inspection_contract ON TLD_MainInspction (Contract_id)",
    "CREATE INDEX ix_inspection_detail_contract ON TLD_Inspction_Detail (Contract_id)",
    "CREATE INDEX ix_inspec_status_profit ON TLDR_inspec_status (Profit_code)",
};

// A database made by an earlier version of the program gets the indexes
// added since; an index that is there costs a look at the schema and takes
// no lock. A database that cannot take one now (read-only, busy) works
// without it, only slower.
void addMissingIndexes(db::Connection& connection)
{
    db::Query q(connection);
    for (const char* ix : kIndexes) {
        QString statement = QString::fromLatin1(ix);
        statement.replace(QLatin1String("CREATE INDEX "), QLatin1String("CREATE INDEX IF NOT EXISTS "));
        q.clear();
        q.add(statement);
        try {
            q.execSQL();
        } catch (const db::DbError&) {
            return;
        }
    }
}

} // namespace

QStringList embeddedTableStatements()
{
    QStringList out;
    for (const Table& t : tables()) {
        QStringList parts;
        for (const Column& col : t.columns)
            parts << QStringLiteral("  %1 %2%3").arg(col.name, col.type, col.notNull ? QStringLiteral(" NOT NULL") : QString());
        // A date column holds a real calendar date or nothing; the empty text
        // is allowed through here and turned into 1900-01-01 below, as the
        // server stores it.
        for (const QString& d : t.dateColumns)
            parts << QStringLiteral("  CONSTRAINT date_%1 CHECK (%1 IS NULL OR %1 = '' OR date(%1, '+0 days') IS substr(%1, 1, 10))").arg(d);
        if (!t.key.isEmpty())
            parts << QStringLiteral("  PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
        out << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.name, parts.join(QStringLiteral(",\n")));
        for (const QString& d : t.dateColumns) {
            // Store the date alone: '' becomes 1900-01-01, a date-time loses its time.
            const QString normalise = QStringLiteral(
                "UPDATE %1 SET %2 = CASE WHEN %2 = '' THEN '1900-01-01' ELSE substr(%2, 1, 10) END "
                "WHERE rowid = NEW.rowid AND %2 IS NOT NULL AND length(%2) <> 10;").arg(t.name, d);
            out << QStringLiteral("CREATE TRIGGER %1_%2_ins AFTER INSERT ON %1 BEGIN %3 END").arg(t.name, d, normalise);
            out << QStringLiteral("CREATE TRIGGER %1_%2_upd AFTER UPDATE OF %2 ON %1 BEGIN %3 END").arg(t.name, d, normalise);
        }
    }
    for (const char* ix : kIndexes)
        out << QString::fromLatin1(ix);
    return out;
}

void createNewDatabase(db::Connection& connection)
{
    db::Transaction tx(connection);
    db::Query q(connection);
    for (const QString& statement : embeddedTableStatements()) {
        q.clear();
        q.add(statement);
        q.execSQL();
    }
    q.clear();
    q.add(QStringLiteral("INSERT INTO TLDR_Version (Version_NO) VALUES ('%1')").arg(kRequiredVersion));
    q.execSQL();
    q.clear();
    q.add(QStringLiteral("INSERT INTO TLDR_User (UserName, password, User_status, Profit_code, Fact_code, Dept_Code, "
                         "Job_Code, section, U_Surname, U_F_Name, U_L_Name)"));
    q.add(QStringLiteral("VALUES ('admin', '%1', 'Y', '01', '', '', 'A', 90, 'คุณ', 'ผู้ดูแลระบบ', '')").arg(kDefaultPassword));
    q.execSQL();
    const char* statuses[] = {"รอตรวจสอบ", "กำลังตรวจสอบ", "ส่งคืนแก้ไข", "ตรวจสอบแล้ว", "ส่งฝ่ายบัญชี"};
    for (const char* status : statuses) {
        q.clear();
        q.add(QStringLiteral("INSERT INTO TLDR_inspec_status (Profit_code, inspec_status) VALUES ('01', '%1')")
                  .arg(QString::fromUtf8(status)));
        q.execSQL();
    }
    tx.commit();
}

void openOrCreateEmbedded(db::Connection& connection)
{
    const db::ConnectionSettings& s = connection.settings();
    if (s.kind == db::ConnectionSettings::Kind::Embedded && s.createIfMissing) {
        // A file that a killed or failed creation left empty is made anew; a
        // database, even a damaged one, is never touched here.
        db::removeLeftovers(s.databasePath);
        const db::FileState state = db::fileState(s.databasePath);
        if (state == db::FileState::Missing || state == db::FileState::Blank)
            db::createDatabaseFile(s, createNewDatabase);
    }
    connection.open();
    addMissingIndexes(connection);
}

void requireCurrentVersion(db::Connection& connection)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT Version_NO FROM TLDR_Version"));
    try {
        q.open();
    } catch (const db::DbError&) {
        throw db::DbError(QStringLiteral("ไฟล์นี้ไม่ใช่ฐานข้อมูลทะเบียนลูกหนี้เงินยืม (ไม่มีตาราง TLDR_Version)"));
    }
    const QString version = q.eof() ? QString() : q.fieldByName(QStringLiteral("Version_NO")).asString();
    if (version != kRequiredVersion)
        throw db::DbError(QStringLiteral("ฐานข้อมูลนี้เป็นรุ่น \"%1\" ไม่ใช่รุ่น %2 ที่โปรแกรมนี้ใช้").arg(version, kRequiredVersion));
}

} // namespace ld::schema
