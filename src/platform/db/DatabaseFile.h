#pragma once
// The embedded database as a file: what a file on disk is, making a new
// database so that it appears complete or not at all, online copies, and the
// words for what is wrong with a file that cannot be opened.
#include "Connection.h"

#include <QString>
#include <functional>

namespace ld::db {

enum class FileState {
    Missing,      // no file (the folder may be missing too)
    Blank,        // a file of no bytes, or a database holding no table: a creation that never finished
    Database,     // a database with a schema
    NotDatabase,  // a folder, a file that is no database, or one that cannot be read
};
FileState fileState(const QString& path);

// Makes a new database at `settings.databasePath`: `build` fills a temporary
// file beside it (one connection with the same settings, rollback journal),
// which then takes the target's place in one step. A missing or Blank target
// is replaced; anything else is left alone and DbError is thrown, as it is when
// the build fails (the temporary file is then removed). Files left by a
// creation that was killed are swept away first.
void createDatabaseFile(const ConnectionSettings& settings, const std::function<void(Connection&)>& build);

// Removes what a killed creation or copy left beside `target`: temporary
// files of processes that no longer run, with their journals.
void removeLeftovers(const QString& target);

// Copies the database `from` into the file `to` with SQLite's online backup
// (safe while other connections read and write `from`), checks the copy with
// `PRAGMA integrity_check` and only then puts it in place of `to`; `accept`,
// when given, may refuse the copy by throwing DbError before it is put in
// place. Throws DbError.
void copyDatabase(const QString& from, const QString& to,
                  const std::function<void(Connection&)>& accept = {});

// "ok", or the first problem `PRAGMA integrity_check` reports. Throws DbError
// when the file cannot be opened.
QString integrityCheck(const QString& path);

// True when another connection has the database open: a WAL database keeps
// its -wal file while any connection is open, and the last one to close
// removes it.
bool openElsewhere(const QString& path);

// The file system a folder lives on (statfs f_type), 0 when unknown.
quint32 fileSystemType(const QString& folder);
// NFS, SMB and CIFS: several machines may reach the file, and SQLite's
// write-ahead log only works among processes of one machine.
bool isNetworkFileSystem(quint32 type);

// A file whose header promises more pages than it holds (copied or
// downloaded only in part); false for anything else.
bool looksTruncated(const QString& path);

// What is wrong, in the user's words, for a database file that could not be
// opened, judged from the file itself and SQLite's result code.
QString openFailureCause(const QString& path, int sqliteCode);

// The text of a DbError about a file: the cause, then the file's path.
QString fileMessage(const QString& cause, const QString& path);

} // namespace ld::db
