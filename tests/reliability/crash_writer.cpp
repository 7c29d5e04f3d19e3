// A writer for the crash tests: saves, until it is killed, groups of rows
// that belong together the way the program saves them, each group in one
// db::Transaction. A new contract comes with its repayments, and the stored
// repaid total and the count of repayments (order_no) agree with those rows;
// every other group adds one repayment to an earlier contract and raises its
// total. Whatever moment the process is killed at, each group is in the
// database entirely or not at all.
//
//   ld_crash_writer FILE     (the database must exist)
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <unistd.h>

using namespace ld;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ld_crash_writer FILE\n");
        return 2;
    }
    db::Connection connection(db::ConnectionSettings::embedded(QString::fromLocal8Bit(argv[1])));
    try {
        connection.open();
        // Contract numbers W000001, W000002 ... go on from the writer killed before.
        db::Query q(connection);
        q.add(QStringLiteral("SELECT COUNT(*) AS n FROM TLD_Main_LoanDebtor WHERE Contract_id LIKE 'W%'"));
        q.open();
        const int saved = int(q.fieldByName(QStringLiteral("n")).asInteger());
        auto contractId = [](int n) { return QStringLiteral("W%1").arg(n, 6, 10, QLatin1Char('0')); };
        QRandomGenerator random(quint32(::getpid()));
        for (int n = saved + 1;; ++n) {
            db::Transaction tx(connection);
            const QString id = contractId(n);
            const int repayments = 1 + int(random.bounded(4));
            qint64 total = 0;
            for (int k = 1; k <= repayments; ++k) {
                const qint64 amount = 100 + random.bounded(900);
                total += amount;
                q.clear();
                q.add(QStringLiteral("INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, "
                                     "Amount_received, Received_detail) VALUES ('01', '%1', %2, '2024-03-18', %3, '%4')")
                          .arg(id).arg(k).arg(amount).arg(QString(100, QChar(0x0E01 + k))));
                q.execSQL();
            }
            q.clear();
            q.add(QStringLiteral("INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, order_no, loan_date, "
                                 "loan_money, song_chai_money, loan_deega_money, loan_object) "
                                 "VALUES ('01', '%1', %2, '2024-03-01', 100000, %3, 0, '%4')")
                      .arg(id).arg(repayments).arg(total).arg(QString(150, QChar(0x0E01))));
            q.execSQL();
            if (n % 2 == 0) {
                // One more repayment on an earlier contract.
                const QString earlier = contractId(1 + int(random.bounded(n - 1)));
                q.clear();
                q.add(QStringLiteral("INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, "
                                     "Amount_received) SELECT '01', Contract_id, order_no + 1, '2024-03-19', 50 "
                                     "FROM TLD_Main_LoanDebtor WHERE Profit_code = '01' AND Contract_id = '%1'")
                          .arg(earlier));
                q.execSQL();
                q.clear();
                q.add(QStringLiteral("UPDATE TLD_Main_LoanDebtor SET order_no = order_no + 1, "
                                     "song_chai_money = song_chai_money + 50 "
                                     "WHERE Profit_code = '01' AND Contract_id = '%1'").arg(earlier));
                q.execSQL();
            }
            tx.commit();
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
