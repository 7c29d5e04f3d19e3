#include "schema.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite_functions.h"


namespace ld::schema {

namespace {

// The columns of the eleven tables with the server's types: nvarchar(n)
// (S), int (I), money (M) and date (D). Everything the embedded database
// declares and enforces about a column is made from this one table.
struct Column {
    QString name;
    ColumnKind kind;
    int length = 0;       // characters of an nvarchar column
    bool notNull = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList key;          // identifying columns; empty when rows may repeat
};

Column S(const char* name, int length, bool notNull = false) { return {QString::fromLatin1(name), ColumnKind::Text, length, notNull}; }
Column I(const char* name, bool notNull = false) { return {QString::fromLatin1(name), ColumnKind::Int, 0, notNull}; }
Column M(const char* name) { return {QString::fromLatin1(name), ColumnKind::Money, 0, false}; }
Column D(const char* name) { return {QString::fromLatin1(name), ColumnKind::Date, 0, false}; }

const QList<Table>& tables()
{
    static const QList<Table> all = {
        {"TLDR_Version", {S("Version_NO", 10)}, {}},
        {"TLDR_User",
         {S("UserName", 50), S("password", 20), S("User_status", 1), S("Profit_code", 10), S("Fact_code", 2),
          S("Dept_Code", 6), S("Job_Code", 1), I("section"), S("U_Surname", 50), S("U_F_Name", 100),
          S("U_L_Name", 100)},
         {}},
        {"TLDR_Factcode", {S("Profit_code", 10, true), S("Fact_code", 2, true), S("Fact_name", 100)},
         {"Profit_code", "Fact_code"}},
        {"TLDR_DeptCode",
         {S("Profit_code", 10, true), S("Dept_Code", 6, true), S("Fact_code", 2), S("Dept_Name", 100),
          S("Dept_status", 1), S("Vendor_ID", 6)},
         {"Profit_code", "Dept_Code"}},
        {"TLD_Main_LoanDebtor",
         {S("Profit_code", 10, true), S("Contract_id", 7, true), I("order_no"), S("date_entry", 10),
          S("Fact_code", 2), S("Dept_Code", 6), D("loan_date"), D("success_date"), I("NoDate_loan"),
          D("loan_due_date"), D("loan_due_Extend_date"), S("Important_doc", 22), S("loan_object", 200),
          S("loan_emp_name", 90), M("loan_money"), M("song_chai_money"), M("loan_deega_money"),
          S("loan_deega_date", 10), S("remark2", 150), S("User_Entry", 50), S("Book_No", 30), S("Receive_No", 20),
          S("Organized_date", 10), S("Debt_number", 30), S("Extend_time", 50), S("Extend_time2", 50),
          S("Extend_time3", 50)},
         {"Profit_code", "Contract_id"}},
        {"TLD_Received",
         {S("Profit_code", 10, true), S("Contract_id", 7, true), I("Order_no", true), S("Date_Received", 10),
          S("Received_Doc_Type", 1), S("Received_Doc_Type_Date", 10), S("Received_Doc_no", 30),
          S("Received_Deega", 5), M("Amount_received"), S("Doc_type", 20), S("Received_JV_Doc", 10),
          S("Received_detail", 120), S("User_Entry", 50), S("Date_Entry", 10)},
         {"Profit_code", "Contract_id", "Order_no"}},
        {"TLD_Deega",
         {S("Profit_code", 10, true), S("Contract_id", 7, true), I("DeegaOrder_no", true), S("Deega_Date", 20),
          S("Fund_type", 50), M("Deega_Money")},
         {"Profit_code", "Contract_id", "DeegaOrder_no"}},
        {"TLD_MainInspction",
         {S("Profit_code", 10, true), S("Contract_id", 7, true), I("Inspecttion_Order_no", true),
          S("FN_Receip_Date", 10), S("Document_no", 50), M("Berg_Money"), S("Last_Status", 50),
          S("User_entry_MainInspec", 50), S("date_entry_mainInspec", 10), S("Inspection_status", 1),
          S("Job_Code_Entnry", 1)},
         {"Profit_code", "Contract_id", "Inspecttion_Order_no"}},
        {"TLD_Inspction_Detail",
         {S("Profit_code", 10, true), S("Contract_id", 7, true), I("Inspecttion_Order_no", true),
          I("Inspecttion_detail_no", true), S("inspec_datail_date", 10), S("inspec_status", 50),
          S("inspec_remark", 150), S("date_entry_inspec_detail", 10), S("user_entry_inspec_detail", 50)},
         {"Profit_code", "Contract_id", "Inspecttion_Order_no", "Inspecttion_detail_no"}},
        {"TLDR_inspec_status", {S("Profit_code", 10), S("inspec_status", 50)}, {}},
        {"TLDR_Delete_MainLoan_log",
         {S("Profit_code", 10), S("Contract_id", 7), S("date_entry", 10), S("Dept_Code", 6), S("loan_date", 10),
          S("success_date", 10), I("NoDate_loan"), S("loan_due_date", 10), S("loan_object", 200),
          S("loan_emp_name", 90), M("loan_money"), S("User_Entry", 50), S("User_Delete", 50),
          S("Delete_Date", 10), S("Delete_Time", 8)},
         {}},
    };
    return all;
}

// How each kind is declared to SQLite. Text columns compare as the server
// does (letter case and trailing blanks ignored, Thai dictionary order);
// dates are kept as the text yyyy-mm-dd.
QString declaredType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT COLLATE %1").arg(QLatin1String(db::kTextCollation));
    case ColumnKind::Int:
        return QStringLiteral("INTEGER");
    case ColumnKind::Money:
        return QStringLiteral("NUMERIC(19,4)");
    case ColumnKind::Date:
        return QStringLiteral("TEXT");
    }
    return {};
}

// A column's rule as the functions of the column rules read it: T<n> for
// nvarchar(n), I for int, M for money.
QString ruleCode(const Column& col)
{
    switch (col.kind) {
    case ColumnKind::Text:
        return QStringLiteral("T%1").arg(col.length);
    case ColumnKind::Int:
        return QStringLiteral("I");
    case ColumnKind::Money:
        return QStringLiteral("M");
    case ColumnKind::Date:
        break;
    }
    return {};
}

// A condition true when one of the values would be stored differently by the
// server or refused by it: one call of a registered function for the row.
QString breaksRules(const QList<Column>& columns, const QString& prefix)
{
    QStringList codes, values;
    for (const Column& col : columns) {
        codes << ruleCode(col);
        values << prefix + col.name;
    }
    return QStringLiteral("_ld_breaks_rules('%1', %2)").arg(codes.join(QLatin1Char(' ')), values.join(QStringLiteral(", ")));
}

// The value as the server stores it (a registered function that fails with
// the server's message for a value it refuses). keep: return a refused value
// unchanged instead.
QString converted(const Column& col, const QString& value, bool keep = false)
{
    const QString tail = keep ? QStringLiteral(", 1)") : QStringLiteral(")");
    switch (col.kind) {
    case ColumnKind::Int:
        return QStringLiteral("_ld_as_int(") + value + tail;
    case ColumnKind::Money:
        return QStringLiteral("_ld_as_money(") + value + tail;
    case ColumnKind::Text:
        return QStringLiteral("_ld_as_text(%1, %2)").arg(value).arg(col.length);
    case ColumnKind::Date:
        break;
    }
    return value;
}

bool hasRule(const Column& col) { return col.kind != ColumnKind::Date; }
bool isConverted(const Column& col) { return col.kind == ColumnKind::Int || col.kind == ColumnKind::Money; }

QString createTableStatement(const Table& t, const QString& name)
{
    QStringList parts;
    for (const Column& col : t.columns)
        parts << QStringLiteral("  %1 %2%3").arg(col.name, declaredType(col.kind), col.notNull ? QStringLiteral(" NOT NULL") : QString());
    // A date column holds a real calendar date or nothing; the empty text
    // is allowed through here and turned into 1900-01-01 by a trigger, as
    // the server stores it.
    for (const Column& col : t.columns)
        if (col.kind == ColumnKind::Date)
            parts << QStringLiteral("  CONSTRAINT date_%1 CHECK (%1 IS NULL OR %1 = '' OR date(%1, '+0 days') IS substr(%1, 1, 10))").arg(col.name);
    if (!t.key.isEmpty())
        parts << QStringLiteral("  PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(name, parts.join(QStringLiteral(",\n")));
}

QStringList dateTriggerStatements(const Table& t)
{
    QStringList out;
    for (const Column& col : t.columns) {
        if (col.kind != ColumnKind::Date)
            continue;
        // Store the date alone: '' becomes 1900-01-01, a date-time loses its time.
        const QString normalise = QStringLiteral(
            "UPDATE %1 SET %2 = CASE WHEN %2 = '' THEN '1900-01-01' ELSE substr(%2, 1, 10) END "
            "WHERE rowid = NEW.rowid AND %2 IS NOT NULL AND length(%2) <> 10;").arg(t.name, col.name);
        out << QStringLiteral("CREATE TRIGGER %1_%2_ins AFTER INSERT ON %1 BEGIN %3 END").arg(t.name, col.name, normalise);
        out << QStringLiteral("CREATE TRIGGER %1_%2_upd AFTER UPDATE OF %2 ON %1 BEGIN %3 END").arg(t.name, col.name, normalise);
    }
    return out;
}

// The server's rules for the columns of t, as two triggers. SQLite cannot
// change a value on its way in, so a row whose values need it (one call of
// _ld_breaks_rules finds out) is checked and rewritten just after it lands:
// texts too long, texts that are no number and values out of range fail the
// statement with the server's message; '' becomes 0, int fractions are cut
// off, money is rounded to four decimals. On update only the values that
// changed are looked at, so a row an older file kept against the rules can
// still be updated in its other columns.
QStringList ruleTriggerStatements(const Table& t)
{
    QList<Column> ruled;
    QStringList codes, changedValues, insertChecks, updateChecks, insertSets, updateSets;
    for (const Column& col : t.columns) {
        if (!hasRule(col))
            continue;
        ruled << col;
        codes << ruleCode(col);
        changedValues << QStringLiteral("NEW.%1, OLD.%1").arg(col.name);
        const QString n = QStringLiteral("NEW.") + col.name;
        // Texts count as changed when their characters do, whatever the collation says.
        const QString changed = QStringLiteral("NEW.%1 IS NOT OLD.%1%2")
                                    .arg(col.name, col.kind == ColumnKind::Text ? QStringLiteral(" COLLATE BINARY") : QString());
        if (isConverted(col)) {
            insertSets << QStringLiteral("%1 = %2").arg(col.name, converted(col, col.name));
            updateSets << QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(col.name, changed, converted(col, col.name));
        } else {
            insertChecks << converted(col, n);
            updateChecks << QStringLiteral("CASE WHEN %1 THEN %2 END").arg(changed, converted(col, n));
        }
    }
    if (ruled.isEmpty())
        return {};
    auto body = [&](const QStringList& checks, const QStringList& sets) {
        QString b;
        if (!checks.isEmpty())
            b += QStringLiteral(" SELECT %1;").arg(checks.join(QStringLiteral(", ")));
        if (!sets.isEmpty())
            b += QStringLiteral(" UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(t.name, sets.join(QStringLiteral(", ")));
        return b;
    };
    const QString changesBreak = QStringLiteral("_ld_changes_break_rules('%1', %2)")
                                     .arg(codes.join(QLatin1Char(' ')), changedValues.join(QStringLiteral(", ")));
    return {
        QStringLiteral("CREATE TRIGGER %1_rules_ins AFTER INSERT ON %1 WHEN %2\nBEGIN%3 END")
            .arg(t.name, breaksRules(ruled, QStringLiteral("NEW.")), body(insertChecks, insertSets)),
        QStringLiteral("CREATE TRIGGER %1_rules_upd AFTER UPDATE ON %1 WHEN %2\nBEGIN%3 END")
            .arg(t.name, changesBreak, body(updateChecks, updateSets)),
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
    // The outstanding-advance reports sum each contract's repayments up to a
    // date, by document type, and its open inspection amounts by status and
    // section: both read these indexes alone, in contract order. The order
    // number follows the contract, as in the key, so that a contract's rows
    // read through either index come in the order of their numbers.
    "CREATE INDEX ix_received_dated ON TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, "
    "Amount_received)",
    "CREATE INDEX ix_inspection_open ON TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Inspection_status, Last_Status, "
    "Job_Code_Entnry, Berg_Money)",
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

// PRAGMA user_version of a file whose tables carry the column rules; files
// of earlier versions of the program have 0.
constexpr int kColumnRulesRevision = 1;

void run(db::Query& q, const QString& statement)
{
    q.clear();
    q.add(statement);
    q.execSQL();
}

int userVersion(db::Connection& connection)
{
    db::Query q(connection);
    q.add(QStringLiteral("PRAGMA user_version"));
    q.open();
    return int(q.field(0).asInteger());
}

QStringList indexStatementsOf(const QString& table)
{
    QStringList out;
    const QString on = QStringLiteral(" ON %1 (").arg(table);
    for (const char* ix : kIndexes)
        if (QString::fromLatin1(ix).contains(on))
            out << QString::fromLatin1(ix);
    return out;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + db::sqlText(text) + QLatin1Char('\''); }

// What the rule of a column says, for the report of an older file's values.
QString ruleText(const Column& col)
{
    switch (col.kind) {
    case ColumnKind::Text:
        return QStringLiteral("ข้อความยาวเกิน %1 ตัวอักษร").arg(col.length);
    case ColumnKind::Int:
        return QStringLiteral("ไม่ใช่จำนวนเต็มที่เก็บได้ (int)");
    case ColumnKind::Money:
        return QStringLiteral("ไม่ใช่จำนวนเงินที่เก็บได้ (ทศนิยม 4 ตำแหน่ง ไม่เกิน 15 หลัก)");
    case ColumnKind::Date:
        break;
    }
    return {};
}

// Copying may meet rows written before a check existed: they are copied as
// they are, never dropped.
class ChecksIgnored {
public:
    explicit ChecksIgnored(db::Query& q) : q_(q) { run(q_, QStringLiteral("PRAGMA ignore_check_constraints = 1")); }
    ~ChecksIgnored()
    {
        try {
            run(q_, QStringLiteral("PRAGMA ignore_check_constraints = 0"));
        } catch (const db::DbError&) {
        }
    }

private:
    db::Query& q_;
};

// Rebuilds one table of an older file with the column rules (a new table,
// every row copied with its rowid, the old one dropped, the new one renamed,
// its indexes and triggers made again). Values the server would have stored
// otherwise ('' in an int, more than four decimals) are converted; values it
// would refuse stay as they are and are returned.
QList<RuleBreak> rebuildWithRules(db::Connection& connection, const Table& t)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(quoted(t.name)));
    q.open();
    QStringList present;
    for (; !q.eof(); q.next())
        present << q.field(0).asString().toLower();
    if (present.isEmpty())
        return {}; // the file has no such table

    QStringList copied;
    for (const Column& col : t.columns)
        if (present.contains(col.name.toLower()))
            copied << col.name;
    const QString columns = copied.join(QStringLiteral(", "));
    const QString rebuilt = t.name + QStringLiteral("_with_rules");
    run(q, createTableStatement(t, rebuilt));
    {
        ChecksIgnored ignored(q);
        run(q, QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3").arg(rebuilt, columns, t.name));
    }
    run(q, QStringLiteral("DROP TABLE %1").arg(t.name));
    run(q, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, t.name));
    for (const QString& statement : indexStatementsOf(t.name) + dateTriggerStatements(t))
        run(q, statement);

    QStringList sets;
    QList<Column> convertedColumns;
    for (const Column& col : t.columns) {
        if (isConverted(col)) {
            sets << QStringLiteral("%1 = %2").arg(col.name, converted(col, col.name, true));
            convertedColumns << col;
        }
    }
    if (!sets.isEmpty())
        run(q, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.name, sets.join(QStringLiteral(", ")), breaksRules(convertedColumns, QString())));

    // What still breaks a rule now is a value the server would refuse.
    QStringList keyColumns = t.key;
    if (keyColumns.isEmpty())
        keyColumns << QStringLiteral("rowid");
    QList<RuleBreak> breaks;
    for (const Column& col : t.columns) {
        if (!hasRule(col))
            continue;
        q.clear();
        q.add(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY rowid")
                  .arg(keyColumns.join(QStringLiteral(", ")), col.name, t.name, breaksRules({col}, QString())));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList row;
            for (int k = 0; k < keyColumns.size(); ++k)
                row << QStringLiteral("%1 = %2").arg(keyColumns[k], q.field(k).asString());
            breaks.append({t.name, row.join(QStringLiteral(", ")), col.name, q.field(int(keyColumns.size())).asString(), ruleText(col)});
        }
    }
    for (const QString& statement : ruleTriggerStatements(t))
        run(q, statement);
    return breaks;
}

// Gives the tables of a file made before the column rules those rules, once,
// in one transaction. A file that cannot take them now (read-only) works as
// before and is tried again at the next opening.
QList<RuleBreak> addColumnRules(db::Connection& connection)
{
    try {
        if (userVersion(connection) >= kColumnRulesRevision)
            return {};
        db::Transaction tx(connection);
        // Another workstation may have done it while this one waited for the lock.
        if (userVersion(connection) >= kColumnRulesRevision)
            return {};
        QList<RuleBreak> breaks;
        for (const Table& t : tables())
            breaks += rebuildWithRules(connection, t);
        db::Query q(connection);
        run(q, QStringLiteral("PRAGMA user_version = %1").arg(kColumnRulesRevision));
        tx.commit();
        return breaks;
    } catch (const db::DbError&) {
        return {};
    }
}

} // namespace

QList<ColumnType> columnTypes()
{
    QList<ColumnType> out;
    for (const Table& t : tables())
        for (const Column& col : t.columns)
            out.append({t.name, col.name, col.kind, col.length, col.notNull});
    return out;
}

QStringList embeddedTableStatements()
{
    QStringList out;
    for (const Table& t : tables()) {
        out << createTableStatement(t, t.name);
        out << dateTriggerStatements(t);
        out << ruleTriggerStatements(t);
    }
    for (const char* ix : kIndexes)
        out << QString::fromLatin1(ix);
    return out;
}

QString ruleBreakReport(const QList<RuleBreak>& breaks)
{
    constexpr int kShown = 20;
    QStringList lines;
    lines << QStringLiteral("ฐานข้อมูลนี้ได้รับการปรับให้ตรวจสอบค่าตามชนิดของคอลัมน์แล้ว ข้อมูลทุกแถวยังอยู่ครบ "
                            "แต่มีค่าต่อไปนี้ที่ไม่ตรงตามชนิดของคอลัมน์ ควรแก้ไขให้ถูกต้อง:");
    for (qsizetype i = 0; i < breaks.size() && i < kShown; ++i) {
        const RuleBreak& b = breaks[i];
        QString value = b.value;
        if (value.size() > 40)
            value = value.left(40) + QStringLiteral("…");
        lines << QStringLiteral("%1 (%2) คอลัมน์ %3 = '%4': %5").arg(b.table, b.row, b.column, value, b.rule);
    }
    if (breaks.size() > kShown)
        lines << QStringLiteral("และอีก %1 รายการ").arg(breaks.size() - kShown);
    return lines.join(QLatin1Char('\n'));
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
    run(q, QStringLiteral("PRAGMA user_version = %1").arg(kColumnRulesRevision));
    const char* statuses[] = {"รอตรวจสอบ", "กำลังตรวจสอบ", "ส่งคืนแก้ไข", "ตรวจสอบแล้ว", "ส่งฝ่ายบัญชี"};
    for (const char* status : statuses) {
        q.clear();
        q.add(QStringLiteral("INSERT INTO TLDR_inspec_status (Profit_code, inspec_status) VALUES ('01', '%1')")
                  .arg(QString::fromUtf8(status)));
        q.execSQL();
    }
    tx.commit();
}

QList<RuleBreak> openOrCreateEmbedded(db::Connection& connection)
{
    const db::ConnectionSettings& s = connection.settings();
    bool created = false;
    if (s.kind == db::ConnectionSettings::Kind::Embedded && s.createIfMissing) {
        // A file that a killed or failed creation left empty is made anew; a
        // database, even a damaged one, is never touched here.
        db::removeLeftovers(s.databasePath);
        const db::FileState state = db::fileState(s.databasePath);
        if (state == db::FileState::Missing || state == db::FileState::Blank) {
            db::createDatabaseFile(s, createNewDatabase);
            created = true;
        }
    }
    connection.open();
    if (created)
        return {};
    QList<RuleBreak> breaks = addColumnRules(connection);
    addMissingIndexes(connection);
    return breaks;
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
