// The translation of the server's statements into SQLite's, text for text.
#include "platform/db/DbError.h"
#include "platform/db/dialect.h"

#include <QtTest>

using ld::db::DbError;
using ld::db::dialect::translate;
using ld::db::dialect::TranslatedBatch;

namespace {

// "int:5", "real:0.3", "text:abc" or "null": the value and the type it is bound as.
QString show(const QVariant& v)
{
    // Null is checked first, so a null of any type shows as "null"; for example, a variable that
    // was declared but never set.
    if (v.isNull())
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("int:") + QString::number(v.toLongLong());
    case QMetaType::Double:
        // The shortest round-trip form prints 1000.3 as "1000.3", with no trailing digits.
        return QStringLiteral("real:") + QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QString:
        return QStringLiteral("text:") + v.toString();
    // Any other bound type shows as "other:", so a wrong binding type fails the comparison
    // visibly.
    default:
        return QStringLiteral("other:") + v.toString();
    }
}

// Returns the message of the DbError that translate throws. Other exception types pass through.
QString errorOf(const QString& tsql)
{
    try {
        translate(tsql);
    } catch (const DbError& e) {
        return e.message();
    }
    // Returned instead of an empty string, so a row that expects an error shows a readable
    // difference when nothing was thrown.
    return QStringLiteral("(no error)");
}

} // namespace

// Each data-driven slot is paired with a _data slot that supplies its rows.
class TestDialect : public QObject {
    Q_OBJECT

private slots:
    void rewrites_data();
    void rewrites();
    void variables_data();
    void variables();
    void errors_data();
    void errors();
    void statementSplitting_data();
    void statementSplitting();
    void reportHeaderBindsOneParameterPerVariable();
    void sameTextTranslatesTheSame();
    void textLiteralsAreNotKept();
};

// Each row holds one server statement and the single SQLite statement expected from it. Rows have
// no variables, so nothing may be bound.
void TestDialect::rewrites_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");

    // ISNULL is a postfix operator in SQLite.
    QTest::newRow("isnull") << "SELECT ISNULL(a,0) FROM t" << "SELECT IFNULL(a,0) FROM t";
    // The name is rewritten in any case; the arguments are kept verbatim, nested calls included.
    QTest::newRow("isnull lower case, nested")
        << "select isnull(sum(TLD_Received.Receiived_Money),0) as Kovrel_money"
        << "select IFNULL(sum(TLD_Received.Receiived_Money),0) as Kovrel_money";
    QTest::newRow("isnull mixed case in WHERE")
        << "WHERE Isnull(x,0) > 0" << "WHERE IFNULL(x,0) > 0";
    // An identifier that merely starts with the function name, and is not followed by a
    // parenthesis, is left alone.
    QTest::newRow("column named like the function is no call")
        << "SELECT isnull_flag FROM t" << "SELECT isnull_flag FROM t";

    // DATEDIFF's date part goes to the registered function as text.
    QTest::newRow("datediff day")
        << "SELECT DATEDIFF(DAY, a, b) FROM t" << "SELECT DATEDIFF('DAY', a, b) FROM t";
    // The alias dd becomes 'DAY'; literal dates stay as written.
    QTest::newRow("datediff dd, literal date")
        << "And ((DATEDIFF(dd,'2024-03-18', TLD_Main_LoanDebtor.loan_due_date) ) >0)"
        << "And ((DATEDIFF('DAY','2024-03-18', TLD_Main_LoanDebtor.loan_due_date) ) >0)";
    // The aliases mm, yy and d become 'MONTH', 'YEAR' and 'DAY'.
    QTest::newRow("datediff month and year aliases")
        << "SELECT DATEDIFF(mm,a,b), DATEDIFF(yy,a,b), DATEDIFF(d,a,b)"
        << "SELECT DATEDIFF('MONTH',a,b), DATEDIFF('YEAR',a,b), DATEDIFF('DAY',a,b)";
    // The trailing space after "num_loandate" is gone from the result, so whitespace at the end of
    // the text is trimmed.
    QTest::newRow("datediff inside iif")
        << ",iif(DATEDIFF(DAY, T.due,'2024-03-18')<0,0,DATEDIFF(DAY, T.due,  '2024-03-18'))  as num_loandate "
        << ",iif(DATEDIFF('DAY', T.due,'2024-03-18')<0,0,DATEDIFF('DAY', T.due,  '2024-03-18'))  as num_loandate";

    // INSERT without INTO.
    QTest::newRow("insert without into")
        << "INSERT TLD_MainInspction\n(Profit_code, Contract_id)\nVALUES ('P1','05/2566')"
        << "INSERT INTO TLD_MainInspction\n(Profit_code, Contract_id)\nVALUES ('P1','05/2566')";
    // When INTO is already present, nothing changes, the double space included.
    QTest::newRow("insert into unchanged")
        << "INSERT INTO  TLD_Deega (a) VALUES (1)" << "INSERT INTO  TLD_Deega (a) VALUES (1)";
    // INTO is added in upper case after the keyword, which keeps its lower case; the bracketed
    // name stays as it is.
    QTest::newRow("insert bracketed table")
        << "insert [TLD_Deega] (a) VALUES (1)" << "insert INTO [TLD_Deega] (a) VALUES (1)";

    // Binary + and - become the typed helpers, left-associative.
    QTest::newRow("plus") << "SELECT a+b FROM t" << "SELECT _ld_plus(a, b) FROM t";
    // Three or more terms become one chain whose first argument has one sign per term, the first
    // always '+': a+b+c gives '+++'.
    QTest::newRow("plus chain")
        << "SELECT a+b+c" << "SELECT _ld_chain('+++', a, b, c)";
    // sum, minus isnull, minus sum gives '+--'. The ISNULL rewrite is done inside the chain's
    // arguments as well.
    QTest::newRow("minus chain from the report")
        << ",sum(M.loan_money)-isnull(sum(R.Receiived_Money),0) -sum(M.loan_deega_money)  as Amount_Money"
        << ",_ld_chain('+--', sum(M.loan_money), IFNULL(sum(R.Receiived_Money),0), sum(M.loan_deega_money))  as Amount_Money";
    // a-b+c gives '+-+': signs keep their order, left to right.
    QTest::newRow("mixed + and - keep their order")
        << "SELECT a-b+c" << "SELECT _ld_chain('+-+', a, b, c)";
    // b*c stays one operand of the helper, since * needs no rewrite.
    QTest::newRow("multiplication binds tighter")
        << "SELECT a+b*c" << "SELECT _ld_plus(a, b*c)";
    // The parentheses are kept around the helper call that replaces their contents.
    QTest::newRow("parentheses first") << "SELECT (a+b)*c" << "SELECT (_ld_plus(a, b))*c";
    // The second operand's unary minus stays part of the operand.
    QTest::newRow("unary minus operand") << "SELECT x - -y" << "SELECT _ld_minus(x, -y)";
    // A unary minus at the start belongs to the first operand.
    QTest::newRow("leading unary minus stays") << "SELECT -x + 1" << "SELECT _ld_plus(-x, 1)";
    // A unary plus has no left operand, so no helper is used.
    QTest::newRow("unary plus stays") << "SELECT +5" << "SELECT +5";
    // Between two text literals, + becomes || in parentheses. a+b, whose types are not known,
    // becomes _ld_plus.
    QTest::newRow("case operands")
        << "SELECT CASE WHEN a+b>0 THEN 'x'+'y' ELSE '' END"
        << "SELECT CASE WHEN _ld_plus(a, b)>0 THEN ('x' || 'y') ELSE '' END";
    // A whole CASE expression counts as one operand.
    QTest::newRow("case as an operand")
        << "SELECT CASE WHEN a=1 THEN 2 ELSE 3 END + 1"
        << "SELECT _ld_plus(CASE WHEN a=1 THEN 2 ELSE 3 END, 1)";
    // A scalar subquery, parentheses included, is one operand.
    QTest::newRow("scalar subquery operand")
        << "SELECT (SELECT SUM(x) FROM t)+1" << "SELECT _ld_plus((SELECT SUM(x) FROM t), 1)";
    // Two operands with a minus give _ld_minus; the chain is used only from three terms on.
    QTest::newRow("minus pair") << "SELECT a - b" << "SELECT _ld_minus(a, b)";

    // TOP n becomes a LIMIT at the end of its query.
    QTest::newRow("top") << "SELECT TOP 5 a FROM t ORDER BY a" << "SELECT a FROM t ORDER BY a LIMIT 5";
    // A TOP count in parentheses is accepted, and DISTINCT is kept.
    QTest::newRow("top in parentheses, distinct")
        << "SELECT DISTINCT TOP (1) a FROM t" << "SELECT DISTINCT a FROM t LIMIT 1";
    // The LIMIT goes at the end of the subquery, inside its closing parenthesis, not at the end of
    // the outer query.
    QTest::newRow("top in a subquery")
        << "SELECT * FROM (SELECT TOP 3 a FROM t ORDER BY a DESC) q"
        << "SELECT * FROM (SELECT a FROM t ORDER BY a DESC LIMIT 3) q";

    // CAST and CONVERT go to _ld_cast with the type, its size and the style.
    QTest::newRow("cast to date") << "SELECT CAST(d AS date)" << "SELECT _ld_cast(d, 'DATE', -1, -1)";
    // DECIMAL without a size gets 18 and 0; the other types without a size get -1 and -1.
    QTest::newRow("cast to decimal without precision")
        << "SELECT CAST(1.24 AS DECIMAL)" << "SELECT _ld_cast(1.24, 'DECIMAL', 18, 0)";
    // nvarchar is passed as 'VARCHAR', with its length 20 as the size.
    QTest::newRow("cast to nvarchar(n)") << "SELECT CAST(n AS nvarchar(20))" << "SELECT _ld_cast(n, 'VARCHAR', 20, -1)";
    // The operand is translated first, then wrapped.
    QTest::newRow("cast of a sum to money")
        << "SELECT CAST(a+b AS money)" << "SELECT _ld_cast(_ld_plus(a, b), 'MONEY', -1, -1)";
    // CONVERT puts the value first, then the type, its size and -1, and then the style as a fifth
    // argument.
    QTest::newRow("convert with a style")
        << "SELECT CONVERT(varchar(10), loan_date, 103)" << "SELECT _ld_cast(loan_date, 'VARCHAR', 10, -1, 103)";
    // Without a style, CONVERT gets the same four arguments as CAST.
    QTest::newRow("convert to int") << "SELECT CONVERT(int, '5')" << "SELECT _ld_cast('5', 'INT', -1, -1)";
    // Money times money is money, kept to the ten-thousandth.
    QTest::newRow("money times money")
        << "SELECT CAST(a AS money) * CAST(b AS money)"
        << "SELECT _ld_cast((_ld_cast(a, 'MONEY', -1, -1))*1.0 *(_ld_cast(b, 'MONEY', -1, -1)), 'MONEY', 19, 4)";
    // Rewrites reach into subqueries.
    QTest::newRow("plus inside a subquery")
        << "SELECT * FROM (SELECT a+b AS s FROM t) q"
        << "SELECT * FROM (SELECT _ld_plus(a, b) AS s FROM t) q";
    // Bracketed and dotted names are whole operands.
    QTest::newRow("qualified and bracketed names")
        << "SELECT [T].[col]+T.col2" << "SELECT _ld_plus([T].[col], T.col2)";
    // The rewrite works inside a CONCAT argument list.
    QTest::newRow("year plus 543 in concat")
        << ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"
        << ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',_ld_plus(YEAR([loan_date]), 543)) AS loan_date2";
    // Parts of texts are texts: + between them joins, as SQLite's || does.
    QTest::newRow("substring key against a variable-free text")
        << "WHERE SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= '25670318'"
        << "WHERE (SUBSTRING(Date_Received,7,4) || SUBSTRING(Date_Received,4,2) || SUBSTRING(Date_Received,1,2)) <= '25670318'";
    // When every term is a text literal and every sign is +, the whole run becomes a single
    // parenthesised || join.
    QTest::newRow("text literals joined") << "SELECT 'a'+'b'+'c'" << "SELECT ('a' || 'b' || 'c')";
    // One term is a number, so this is not a join of texts and keeps the server's addition.
    QTest::newRow("a part of a text plus a number stays the server's +")
        << "SELECT SUBSTRING(a,1,2)+1" << "SELECT _ld_plus(SUBSTRING(a,1,2), 1)";
    // A minus anywhere keeps the whole run as a chain, even though every term is text.
    QTest::newRow("texts with a minus stay the server's + and -")
        << "SELECT 'a'+'b'-'c'" << "SELECT _ld_chain('++-', 'a', 'b', 'c')";
    // A part of a text compared with a number literal is wrapped in _ld_num.
    QTest::newRow("a part of a text compared with a number becomes a number")
        << "WHERE SUBSTRING(a,7,4) = 2567" << "WHERE _ld_num(SUBSTRING(a,7,4)) = 2567";
    // IFNULL(a,0) is not known to be text, so the terms form a chain.
    QTest::newRow("isnull sums compared with zero")
        << "WHERE Isnull(a,0)+Isnull(b,0)+Isnull(c,0) > 0"
        << "WHERE _ld_chain('+++', IFNULL(a,0), IFNULL(b,0), IFNULL(c,0)) > 0";
    // Rewrites reach inside aggregate arguments.
    QTest::newRow("minus inside sum")
        << "SELECT Dept_Code,sum(loan_money - song_chai_money)  as loan_money_Less"
        << "SELECT Dept_Code,sum(_ld_minus(loan_money, song_chai_money))  as loan_money_Less";
    // Quoted contents, doubled quotes included, are never rewritten.
    QTest::newRow("plus inside a quoted literal untouched")
        << "SELECT 'a+b', 'it''s 1-2' FROM t" << "SELECT 'a+b', 'it''s 1-2' FROM t";
    // Bracketed names are never rewritten, even with an operator inside.
    QTest::newRow("plus inside a bracketed name untouched")
        << "SELECT [a+b] FROM t" << "SELECT [a+b] FROM t";
    // Neither * as a column list nor COUNT(*) counts as an operator.
    QTest::newRow("select star and qualified star")
        << "SELECT *, T.*, COUNT(*) FROM T" << "SELECT *, T.*, COUNT(*) FROM T";
    // Multiplication needs no helper and is left as written.
    QTest::newRow("multiplication after star")
        << "SELECT a * b FROM t" << "SELECT a * b FROM t";

    // A number compared with a text: the text becomes a number.
    QTest::newRow("month compared with a text")
        << "And MONTH(loan_date) ='3'" << "And MONTH(loan_date) =_ld_num('3')";
    // The text is wrapped on either side of the comparison.
    QTest::newRow("text on the left") << "WHERE '5' = DAY(d)" << "WHERE _ld_num('5') = DAY(d)";
    // Both sides are rewritten: the addition on the left and the text on the right.
    QTest::newRow("year plus 543 compared with a text")
        << "WHERE YEAR(d)+543 >= '2567'" << "WHERE _ld_plus(YEAR(d), 543) >= _ld_num('2567')";
    // An integer literal is known to be a number, so the text it is compared with is wrapped.
    QTest::newRow("integer literal compared with a text")
        << "WHERE 1 = '1'" << "WHERE 1 = _ld_num('1')";
    // A text holding a decimal point is wrapped in _ld_dec, not _ld_num.
    QTest::newRow("amount compared with a decimal text")
        << "HAVING SUM(v) > '1.5'" << "HAVING SUM(v) > _ld_dec('1.5')";
    // A plain column's type is not known, so comparing it with a text changes nothing.
    QTest::newRow("column compared with a text unchanged")
        << "WHERE Received_Doc_Type='D' AND Contract_id = '05/2566'"
        << "WHERE Received_Doc_Type='D' AND Contract_id = '05/2566'";
    // Number against number needs no wrap; only the date part is rewritten.
    QTest::newRow("number compared with a number unchanged")
        << "WHERE DATEDIFF(DAY,'2024-01-01', d) <=30" << "WHERE DATEDIFF('DAY','2024-01-01', d) <=30";
    // IFNULL of a column takes the column's unknown type, so nothing is wrapped.
    QTest::newRow("isnull of a column keeps the column's type")
        << "WHERE ISNULL(c,0) = '5'" << "WHERE IFNULL(c,0) = '5'";
    // !< becomes >= and !> becomes <=.
    QTest::newRow("server-only comparison operators")
        << "WHERE a !< 1 AND b !> 2" << "WHERE a >= 1 AND b <= 2";

    // Literals and comments.
    QTest::newRow("N literal") << "SELECT N'สมชาย', n'x'" << "SELECT 'สมชาย', 'x'";
    // An N at the end of an identifier is not a literal prefix.
    QTest::newRow("identifier ending in N is no literal prefix")
        << "SELECT colN FROM t" << "SELECT colN FROM t";
    // The comment is dropped up to its line end; the newline stays, which leaves an empty line.
    QTest::newRow("line comment dropped")
        << "SELECT a\n--,song_chai_money\n,b FROM t" << "SELECT a\n\n,b FROM t";
    // The comment text goes, and the space before it stays.
    QTest::newRow("comment after an opening parenthesis")
        << "LEFT JOIN ( -- ??????? ?????\nSelect x FROM t) q" << "LEFT JOIN ( \nSelect x FROM t) q";
    // Once the block comment is removed, a+d remains and is rewritten.
    QTest::newRow("block comment dropped") << "SELECT a/* b+c */+d" << "SELECT _ld_plus(a, d)";
    // Comment marks inside a literal do not start a comment.
    QTest::newRow("comment marks inside a literal stay")
        << "SELECT '--x', '/*y*/'" << "SELECT '--x', '/*y*/'";

    // GETDATE is left as written.
    QTest::newRow("getdate untouched") << "Select Getdate() As C_Date" << "Select Getdate() As C_Date";
    // An = that assigns in SET is not a comparison, and the decimal literal is kept as written.
    QTest::newRow("update set columns untouched")
        << "UPDATE TLD_Main_LoanDebtor\nSET  song_chai_money =1000.30\nWHERE Profit_code = 'P1'"
        << "UPDATE TLD_Main_LoanDebtor\nSET  song_chai_money =1000.30\nWHERE Profit_code = 'P1'";
    // The LIKE pattern is a literal and stays as written.
    QTest::newRow("like untouched")
        << "And loan_object like '%a+b%'" << "And loan_object like '%a+b%'";
}

// Besides the text, the check is for exactly one statement and no bound parameters.
void TestDialect::rewrites()
{
    QFETCH(QString, tsql);
    QFETCH(QString, expected);
    const TranslatedBatch batch = translate(tsql);
    QCOMPARE(batch.statements.size(), size_t(1));
    QCOMPARE(batch.statements[0].sql, expected);
    QVERIFY(batch.statements[0].params.empty());
}

// DECLARE and SET lines leave no statement of their own. Their values are bound as numbered
// parameters, shown in the show() format.
void TestDialect::variables_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expectedSql");
    QTest::addColumn<QStringList>("expectedParams");

    // VARCHAR(3) keeps the first three characters: 'abcdef' becomes 'abc'.
    QTest::newRow("varchar truncates")
        << "DECLARE @v as VARCHAR(3)\nSET @v = 'abcdef'\nSELECT @v" << "SELECT ?1" << QStringList{"text:abc"};
    // A VARCHAR without a length holds one character: 'xyz' becomes 'x'.
    QTest::newRow("varchar without length holds one character")
        << "DECLARE @v VARCHAR\nSET @v = 'xyz'\nSELECT @v" << "SELECT ?1" << QStringList{"text:x"};
    // The AS keyword is optional in DECLARE.
    QTest::newRow("nvarchar without as")
        << "DECLARE @process_date nvarchar(12)\nSet @process_date ='2024-03-18'\nSELECT * FROM t WHERE d <=@process_date"
        << "SELECT * FROM t WHERE d <=?1" << QStringList{"text:2024-03-18"};
    // CHAR(4) pads 'ab' with two spaces to 4 characters.
    QTest::newRow("char pads to its length")
        << "DECLARE @c CHAR(4)\nSET @c = 'ab'\nSELECT @c" << "SELECT ?1" << QStringList{"text:ab  "};
    // ' 42 ' is trimmed and parsed to the integer 42. The variable in an addition still goes
    // through _ld_plus.
    QTest::newRow("int parses a text")
        << "DECLARE @n INT\nSET @n = ' 42 '\nSELECT @n + 1" << "SELECT _ld_plus(?1, 1)" << QStringList{"int:42"};
    // The number 2567 stored in a VARCHAR is bound as the text "2567".
    QTest::newRow("number into varchar")
        << "DECLARE @v VARCHAR(10)\nSET @v = 2567\nSELECT @v" << "SELECT ?1" << QStringList{"text:2567"};
    // The SET expression is worked out at translation time: 1000.10 + 0.20 is bound as exactly
    // 1000.3.
    QTest::newRow("money is exact")
        << "DECLARE @m MONEY\nSET @m = 1000.10 + 0.20\nSELECT @m" << "SELECT ?1" << QStringList{"real:1000.3"};
    // DECIMAL(10,2) rounds '2.345' to two places: 2.35.
    QTest::newRow("decimal rounds to its scale")
        << "DECLARE @m DECIMAL(10,2)\nSET @m = '2.345'\nSELECT @m" << "SELECT ?1" << QStringList{"real:2.35"};
    // An initializer in DECLARE works like SET; '20240318' is stored as '2024-03-18'.
    QTest::newRow("date normalised")
        << "DECLARE @d DATE = '20240318'\nSELECT @d" << "SELECT ?1" << QStringList{"text:2024-03-18"};
    // Names ignore case, and parameters are numbered by first use: @a is ?1, @B is ?2, and @A
    // reuses ?1. 'x'+'y' gives "xy" and -3*2 gives -6.
    QTest::newRow("several in one declare, names ignore case")
        << "DECLARE @A varchar(5), @b int\nSET @a = 'x' + 'y'\nSET @B = -3 * 2\nSELECT @a, @B, @A"
        << "SELECT ?1, ?2, ?1" << QStringList{"text:xy", "int:-6"};
    // @a + '03' joins two texts: '2567' and '03' give "256703".
    QTest::newRow("set from another variable")
        << "DECLARE @a varchar(10)\nDECLARE @b varchar(10)\nSET @a = '2567'\nSET @b = @a + '03'\nSELECT @b"
        << "SELECT ?1" << QStringList{"text:256703"};
    // A variable that is never set is bound as null.
    QTest::newRow("declared but never set is null")
        << "DECLARE @a varchar(10)\nSELECT @a" << "SELECT ?1" << QStringList{"null"};
    // A text variable compared with MONTH is wrapped in _ld_num, just as a text literal would be.
    QTest::newRow("text variable compared with a month")
        << "DECLARE @m varchar(2)\nSET @m='3'\nSELECT * FROM t WHERE MONTH(d) = @m"
        << "SELECT * FROM t WHERE MONTH(d) = _ld_num(?1)" << QStringList{"text:3"};
    // An INT variable stores '3' as 3, so the comparison needs no wrap.
    QTest::newRow("int variable compared with a month needs nothing")
        << "DECLARE @m int\nSET @m='3'\nSELECT * FROM t WHERE MONTH(d) = @m"
        << "SELECT * FROM t WHERE MONTH(d) = ?1" << QStringList{"int:3"};
    // Both uses of the variable bind to the same ?1, so there is only one parameter.
    QTest::newRow("variable in datediff")
        << "DECLARE @Process_Date_Date as VARCHAR(10)\nSET @Process_Date_Date = '2024-03-18'\n"
           "SELECT iif(DATEDIFF(DAY, T.d,@Process_Date_Date) <0,0,DATEDIFF(DAY, T.d,  @Process_Date_Date) )  as n FROM T"
        << "SELECT iif(DATEDIFF('DAY', T.d,?1) <0,0,DATEDIFF('DAY', T.d,  ?1) )  as n FROM T"
        << QStringList{"text:2024-03-18"};
    // '@a' inside quotes is text, not a variable. The unset INT @a binds null.
    QTest::newRow("variable inside a literal is text")
        << "DECLARE @a int\nSELECT '@a', @a" << "SELECT '@a', ?1" << QStringList{"null"};
}

// Each bound QVariant goes through show(), so both its type and its value are compared.
void TestDialect::variables()
{
    QFETCH(QString, tsql);
    QFETCH(QString, expectedSql);
    QFETCH(QStringList, expectedParams);
    const TranslatedBatch batch = translate(tsql);
    QCOMPARE(batch.statements.size(), size_t(1));
    QCOMPARE(batch.statements[0].sql, expectedSql);
    QStringList params;
    for (const QVariant& v : batch.statements[0].params)
        params << show(v);
    QCOMPARE(params, expectedParams);
}

// Messages follow the server's wording, compared exactly.
void TestDialect::errors_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("message");

    // The variable's name is quoted as written, case included.
    QTest::newRow("undeclared in a statement")
        << "SELECT * FROM t WHERE a = @x" << "Must declare the scalar variable \"@x\".";
    QTest::newRow("undeclared in a SET")
        << "SET @Y = 1\nSELECT 1" << "Must declare the scalar variable \"@Y\".";
    // A variable must be declared before its first use in the batch.
    QTest::newRow("declared in a later batch line only")
        << "SELECT @a\nDECLARE @a int" << "Must declare the scalar variable \"@a\".";
    // '4x' is not an integer, so the SET fails.
    QTest::newRow("int from a non-number")
        << "DECLARE @n INT\nSET @n = '4x'\nSELECT @n"
        << "Conversion failed when converting the varchar value '4x' to data type int.";
    // A text with a decimal point is refused for INT rather than truncated.
    QTest::newRow("int from a decimal text")
        << "DECLARE @n INT\nSET @n = '1.5'\nSELECT @n"
        << "Conversion failed when converting the varchar value '1.5' to data type int.";
    // 30 February is not a date, so the conversion fails.
    QTest::newRow("date from a non-date")
        << "DECLARE @d DATE\nSET @d = '2024-02-30'\nSELECT @d"
        << "Conversion failed when converting date and/or time from character string.";
    // Names ignore case, so @A counts as a second declaration; the message quotes the second
    // spelling.
    QTest::newRow("declared twice")
        << "DECLARE @a int\nDECLARE @A int\nSELECT 1"
        << "The variable name '@A' has already been declared. Variable names must be unique within a query batch or stored procedure.";
    // The unknown type name is quoted as written.
    QTest::newRow("unknown type") << "DECLARE @a blob\nSELECT 1"
                                  << "Column, parameter, or variable #1: Cannot find data type blob.";
    // The message quotes everything after the opening quote.
    QTest::newRow("unterminated literal")
        << "SELECT 'abc FROM t" << "Unclosed quotation mark after the character string 'abc FROM t'.";
    QTest::newRow("unterminated comment") << "SELECT 1 /* x" << "Missing end comment mark '*/'.";
    // The unknown date part is echoed as written.
    QTest::newRow("unknown date part")
        << "SELECT DATEDIFF(fortnight, a, b)" << "'fortnight' is not a recognized datediff option.";

    // Constructs the embedded database has no counterpart for are refused
    // by name, not left to SQLite's "near ...: syntax error".
    QTest::newRow("unsupported function")
        << "SELECT DATEADD(day, 1, loan_date) FROM t" << "The function DATEADD is not supported by the embedded database.";
    // The statement is refused by its keyword.
    QTest::newRow("unsupported statement")
        << "EXEC sp_who" << "The statement EXEC is not supported by the embedded database.";
    // TOP with PERCENT has no LIMIT counterpart.
    QTest::newRow("top percent")
        << "SELECT TOP 10 PERCENT a FROM t" << "TOP ... PERCENT is not supported by the embedded database.";
    // TOP in any branch of a set operation is refused.
    QTest::newRow("top in a union")
        << "SELECT TOP 1 a FROM t UNION SELECT b FROM u"
        << "TOP in a query joined by UNION, EXCEPT or INTERSECT is not supported by the embedded database.";
    // Only styles 103, 111 and 112 are translated; any other style is named in the error.
    QTest::newRow("convert style")
        << "SELECT CONVERT(varchar(10), d, 105) FROM t"
        << "CONVERT style 105 is not supported by the embedded database (styles 103, 111 and 112 are).";
    // The unsupported target type is named as written.
    QTest::newRow("cast to an unknown type")
        << "SELECT CAST(a AS xml) FROM t" << "Conversion to the data type xml is not supported by the embedded database.";
    // CAST without AS is a syntax error that names CAST.
    QTest::newRow("cast without AS") << "SELECT CAST(a) FROM t" << "Incorrect syntax near 'CAST': AS expected.";

    // Nesting is refused before the translation or SQLite runs out of stack.
    const QString tooDeep = QStringLiteral(
        "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.");
    // 3000 nested parentheses.
    QTest::newRow("3000 parentheses")
        << QStringLiteral("SELECT ") + QString(3000, u'(') + u'1' + QString(3000, u')') << tooDeep;
    // 3000 nested CASE expressions.
    QTest::newRow("3000 CASE")
        << QStringLiteral("SELECT ") + QStringLiteral("CASE WHEN a=1 THEN ").repeated(3000) + u'1'
            + QStringLiteral(" END").repeated(3000)
        << tooDeep;
    // 3000 nested calls.
    QTest::newRow("3000 calls") << QStringLiteral("SELECT ") + QStringLiteral("abs(").repeated(3000) + u'1'
            + QString(3000, u')')
                                << tooDeep;
    // 5000 unary minus signs in a row count as nesting too.
    QTest::newRow("5000 unary minus") << QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(5000) + u'1'
                                      << tooDeep;
    // The limit also holds in a DECLARE initializer, which is evaluated at translation time.
    QTest::newRow("3000 parentheses in a DECLARE")
        << QStringLiteral("DECLARE @n int = ") + QString(3000, u'(') + u'1' + QString(3000, u')') + QStringLiteral("\nSELECT @n")
        << tooDeep;
    // "a" plus 400 times "+a" makes 401 terms. The column's type is not known, so the run cannot
    // become a join and is refused as too long.
    QTest::newRow("a long run of columns")
        << QStringLiteral("SELECT a") + QStringLiteral("+a").repeated(400) + QStringLiteral(" FROM t")
        << "An expression of 401 terms joined by + and - is too long for the embedded database when its first terms "
           "are not known to be numbers.";
}

// Each row expects exactly this message; a translation that throws nothing yields "(no error)" and
// fails.
void TestDialect::errors()
{
    QFETCH(QString, tsql);
    QFETCH(QString, message);
    QCOMPARE(errorOf(tsql), message);
}

// Each row lists the SQL of every statement the batch splits into, in order.
void TestDialect::statementSplitting_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("statements");

    // Semicolons split the batch and are dropped; the trailing one leaves no empty statement.
    QTest::newRow("semicolons")
        << "UPDATE t SET a = 1; DELETE FROM t;" << QStringList{"UPDATE t SET a = 1", "DELETE FROM t"};
    // A line that starts with INSERT begins a new statement.
    QTest::newRow("inserts on their own lines")
        << "INSERT INTO t VALUES (1)\nINSERT INTO t VALUES (2)"
        << QStringList{"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2)"};
    // A SELECT that feeds an INSERT continues that statement.
    QTest::newRow("insert from a select is one statement")
        << "INSERT INTO t (a)\nSELECT a FROM u" << QStringList{"INSERT INTO t (a)\nSELECT a FROM u"};
    // UNION ALL joins the lines into one statement.
    QTest::newRow("union is one statement")
        << "SELECT 1\nUNION ALL\nSELECT 2" << QStringList{"SELECT 1\nUNION ALL\nSELECT 2"};
    // A SELECT after an UPDATE begins a new statement.
    QTest::newRow("select after an update")
        << "UPDATE t SET a=1\nSELECT a FROM t" << QStringList{"UPDATE t SET a=1", "SELECT a FROM t"};
    // DECLARE and SET only set up variables, so nothing is left to run.
    QTest::newRow("declare and set leave no statement")
        << "DECLARE @a int\nSET @a = 1" << QStringList{};
    // A batch of nothing but comments has no statements.
    QTest::newRow("comments only") << "-- nothing\n/* here */" << QStringList{};
    // A SET of a session option is dropped.
    QTest::newRow("session option ignored")
        << "SET NOCOUNT ON\nSELECT 1" << QStringList{"SELECT 1"};
    // Semicolons inside BEGIN...END are kept and only the final one is dropped. The body is still
    // rewritten: n+1 becomes _ld_plus.
    QTest::newRow("trigger body keeps its semicolons")
        << "CREATE TRIGGER tr AFTER DELETE ON t BEGIN DELETE FROM u WHERE u.id = old.id; UPDATE v SET n = n+1; END;"
        << QStringList{"CREATE TRIGGER tr AFTER DELETE ON t BEGIN DELETE FROM u WHERE u.id = old.id; UPDATE v SET n = _ld_plus(n, 1); END"};
    // ON DELETE on a new line does not start a statement.
    QTest::newRow("foreign key actions do not split")
        << "CREATE TABLE c (p TEXT REFERENCES t(p)\nON DELETE CASCADE)"
        << QStringList{"CREATE TABLE c (p TEXT REFERENCES t(p)\nON DELETE CASCADE)"};
}

// Collects each statement's SQL in order, without parameters.
void TestDialect::statementSplitting()
{
    QFETCH(QString, tsql);
    QFETCH(QStringList, statements);
    QStringList got;
    for (const auto& st : translate(tsql).statements)
        got << st.sql;
    QCOMPARE(got, statements);
}

// The four header lines of the outstanding-advances report and a body that
// uses each variable more than once: each variable is one parameter.
void TestDialect::reportHeaderBindsOneParameterPerVariable()
{
    // The two variables are used four times between them in the body.
    const QString tsql = QStringList{
        "DECLARE @Process_Date_Text as VARCHAR(10)",
        "DECLARE @SQ_Last_Status as VARCHAR(20)",
        "SET @Process_Date_Text = '25670318'",
        "SET @SQ_Last_Status = 'ส่งคืนแก้ไข'",
        "select Contract_id FROM TLD_Received",
        "WHERE SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text",
        "AND (Last_Status<> @SQ_Last_Status OR Last_Status IS NULL )",
        "AND Last_Status=@SQ_Last_Status",
        "AND (SUBSTRING(Date_Received,7,4) <= @Process_Date_Text)",
    }.join('\n');
    const TranslatedBatch batch = translate(tsql);
    QCOMPARE(batch.statements.size(), size_t(1));
    const auto& st = batch.statements[0];
    // Parameters are numbered by first use: @Process_Date_Text is ?1 and @SQ_Last_Status is ?2.
    // The SUBSTRING terms become a || join.
    QCOMPARE(st.sql,
             QStringList({
                 "select Contract_id FROM TLD_Received",
                 "WHERE (SUBSTRING(Date_Received,7,4) || SUBSTRING(Date_Received,4,2) || "
                 "SUBSTRING(Date_Received,1,2)) <= ?1",
                 "AND (Last_Status<> ?2 OR Last_Status IS NULL )",
                 "AND Last_Status=?2",
                 "AND (SUBSTRING(Date_Received,7,4) <= ?1)",
             }).join('\n'));
    // Four uses, but only two parameters: one per variable.
    QCOMPARE(st.params.size(), size_t(2));
    QCOMPARE(show(st.params[0]), QStringLiteral("text:25670318"));
    QCOMPARE(show(st.params[1]), QStringLiteral("text:ส่งคืนแก้ไข"));
}

// A second translation of the same text (answered from the cache) equals the
// first, values of the variables included; another value gives another binding.
void TestDialect::sameTextTranslatesTheSame()
{
    const QString a = "DECLARE @v varchar(8)\nSET @v = 'one'\nSELECT @v + 'x'";
    const QString b = "DECLARE @v varchar(8)\nSET @v = 'two'\nSELECT @v + 'x'";
    // The second translate(a) is the one answered from the cache.
    const TranslatedBatch first = translate(a);
    const TranslatedBatch again = translate(a);
    const TranslatedBatch other = translate(b);
    // The cached SQL matches the first translation, and the parameter still carries 'one'.
    QCOMPARE(again.statements[0].sql, first.statements[0].sql);
    QCOMPARE(show(again.statements[0].params[0]), QStringLiteral("text:one"));
    // The same statement with another SET value binds 'two', so cached entries do not mix up
    // values.
    QCOMPARE(show(other.statements[0].params[0]), QStringLiteral("text:two"));
}

// A batch with a password or a name in it is not kept after its run.
void TestDialect::textLiteralsAreNotKept()
{
    const QString withText = QStringLiteral("UPDATE TLDR_User SET password = 'secret' WHERE UserName = 'somchai'");
    const QString declared = QStringLiteral("DECLARE @p varchar(10) = 'secret'\nSELECT @p");
    const QString plain = QStringLiteral("SELECT Fact_code, Fact_name FROM TLD_Fact ORDER BY Fact_code -- kept");
    // Each batch is translated once, which gives the cache its chance to keep it.
    for (const QString& tsql : {withText, declared, plain})
        translate(tsql);
    // A text literal in the statement itself keeps the batch out of the cache.
    QVERIFY(!ld::db::dialect::isCached(withText));
    // A text in a DECLARE initializer also keeps the batch out.
    QVERIFY(!ld::db::dialect::isCached(declared));
    // A batch with no text literal is kept, trailing comment and all.
    QVERIFY(ld::db::dialect::isCached(plain));
}

// Runs the tests without a GUI application. The moc include is needed for the Q_OBJECT class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDialect)
#include "test_dialect.moc"
