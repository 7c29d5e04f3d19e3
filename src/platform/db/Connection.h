#pragma once
#include "DbError.h"
#include "ResultSet.h"
#include "sqlite_functions.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ld::db {

// Where the program's one connection goes. Nothing is read from outside the
// program but the command-line choices of main().
struct ConnectionSettings {
    enum class Kind { Embedded, Odbc };
    Kind kind = Kind::Embedded;
    QString databasePath;        // embedded: the SQLite file
    QString odbcConnectionText;  // ODBC: the connection text of the server
    bool createIfMissing = false; // embedded: make a new database when the file is missing
    // embedded --database: ask the user before making a missing folder for a new database
    bool askBeforeNewFolder = false;
    // embedded: SQLite's write-ahead log, unless the file lies on a network
    // file system (the log needs every user on one machine); false keeps the
    // rollback journal everywhere
    bool writeAheadLog = true;
    // embedded: the file system of a folder (statfs f_type); tests give another
    std::function<quint32(const QString& folder)> fileSystemType;
    // the built-in database: the folder of its daily copies
    QString dailyBackupFolder;
    std::optional<QDateTime> fixedClock; // tests: what GETDATE() returns

    // The embedded database in the user's data folder, created on first use.
    static ConnectionSettings builtIn();
    static ConnectionSettings embedded(const QString& path, bool createIfMissing = false);
};

// How a statement waits while another workstation holds the write lock.
// The database layer waits in slices of at most 20 ms; after each slice it
// asks keepWaiting, with the time waited so far, whether to go on. Giving up
// (false, or limitMs reached whatever keepWaiting says) ends the statement
// with a DbError that tells the user to try again, and nothing of the
// statement or of a transaction the batch itself opened is written. done is
// called once when a wait is over, whichever way it ended.
struct BusyWaiter {
    std::function<bool(int waitedMs)> keepWaiting; // none: wait up to limitMs
    std::function<void()> done;
    int limitMs = 60000;
};

// The seam between the query objects and a database engine.
class Backend {
public:
    virtual ~Backend() = default;
    // Runs a batch in the server's dialect. With wantRows the rows of the last
    // statement that returns rows are collected. Throws DbError.
    virtual ResultSet run(const QString& batch, bool wantRows) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual QString describe() const = 0;
    // How to wait for another workstation's write lock.
    virtual void setBusyWaiter(BusyWaiter waiter) = 0;
};

// The one connection of a run, shared by every query object.
class Connection {
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open();   // throws DbError
    void close();
    bool isOpen() const { return backend_ != nullptr; }
    const ConnectionSettings& settings() const { return settings_; }
    // A short text naming the database, for the status bar.
    QString describe() const;
    // The embedded file opened for reading only (it is marked read-only).
    bool readOnly() const { return readOnly_; }

    Backend& backend(); // throws DbError when closed

    // How this connection waits for another workstation's write lock, now
    // and after every later open.
    void setBusyWaiter(BusyWaiter waiter);
    // The waiter of every connection made from now on (the program installs
    // its waiting box at start-up).
    static void setDefaultBusyWaiter(BusyWaiter waiter);

private:
    ConnectionSettings settings_;
    std::unique_ptr<Backend> backend_;
    BusyWaiter busyWaiter_;
    bool readOnly_ = false;
};

// Groups writes that belong together: all of them land or none does. Commits
// only through commit(); leaving the scope otherwise rolls back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// Doubles every single quote, so that a typed text placed between quotes in a
// statement is stored exactly as typed and cannot change the statement.
QString sqlText(const QString& typed);

} // namespace ld::db
