/*
 * Stores a list of resources as one SQLite table and reads it back in row order. Read checks the
 * file's header, opens the database read-only and validates each row before it becomes a Resource.
 * Write builds a whole new database in a temporary file beside the target, gives it the former
 * file's mode and Finder info, syncs it and renames it into place, so a failure before the rename
 * leaves the old container as it was. SQLite errors are sorted into FormatException for damaged
 * content and IOException for the rest.
 */
#include "framework/files/ResourceContainer.h"

#include "framework/core/Strings.h"
#include "framework/files/ContentType.h"
#include "framework/files/FileAccess.h"
#include "framework/files/MacMetadata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fifteen characters plus the terminating zero make the 16 bytes that open an SQLite file, so the
// comparisons over 16 bytes include that zero.
const char kSqliteHeader[] = "SQLite format 3";

// Owns the connection. sqlite3_open_v2 usually hands back a handle even when it fails, which
// error() needs for its message and the destructor must still close.
struct Db {
    sqlite3 *db = nullptr;
    ~Db() {
        if (db)
            sqlite3_close_v2(db);
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
};

// Finalizes its statement on leaving scope. Declared after its Db, it is destroyed first, so the
// statement is gone before the connection closes.
struct Stmt {
    sqlite3_stmt *st = nullptr;
    ~Stmt() {
        if (st)
            sqlite3_finalize(st);
    }
};

bool isDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xFF is 11, SQLITE_CORRUPT.
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT ||
           rc == SQLITE_MISMATCH || rc == SQLITE_RANGE;
}

[[noreturn]] void raise(int rc, const QString &what, const Db &db) {
    QString message = QStringLiteral("%1: %2").arg(what, db.error());
    if (isDamage(rc))
        throw FormatException(message);
    throw IOException(message);
}

void exec(Db &db, const char *sql) {
    char *err = nullptr;
    int rc = sqlite3_exec(db.db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The text is copied before sqlite3_free releases SQLite's buffer, and before the throw,
        // which would otherwise leak it.
        QString message = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        if (isDamage(rc))
            throw FormatException(message);
        throw IOException(message);
    }
}

// Opens the path just to fsync it. With O_DIRECTORY it serves for a folder, whose sync makes a
// rename inside it durable.
bool syncPath(const QString &path, int flags) {
    int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

namespace ResourceContainer {

bool IsContainer(const QString &path) {
    const QByteArray head = Files::FileHead(path);
    return head.size() == 16 && std::memcmp(head.constData(), kSqliteHeader, 16) == 0;
}

quint32 ApplicationID(const QString &path) {
    // The id sits in the database header (offset 68), so no query is needed.
    QFile f;
    if (!Files::OpenForReading(f, path))
        return 0;
    // The id takes bytes 68 to 71, hence the 72 bytes. It is stored big-endian: 00 00 01 02 gives
    // 0x0102, or 258. The result 0 stands both for an id of zero and for a file that cannot be
    // read as a database.
    QByteArray head = f.read(72);
    if (head.size() < 72 || std::memcmp(head.constData(), kSqliteHeader, 16) != 0)
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(head.constData()) + 68;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

std::vector<Resource> Read(const QString &path, quint32 *applicationID) {
    if (!IsContainer(path))
        throw FormatException(QStringLiteral("not a resource container: %1").arg(path));
    Db db;
    const QByteArray p = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p.constData(), &db.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        raise(rc, QStringLiteral("cannot open %1").arg(path), db);
    sqlite3_extended_result_codes(db.db, 1);

    Stmt appId;
    rc = sqlite3_prepare_v2(db.db, "PRAGMA application_id", -1, &appId.st, nullptr);
    // SQLite opens files lazily, so this first statement is where a damaged header or schema tends
    // to show. A prepare that succeeds without yielding a row is reported as SQLITE_NOTADB and so
    // becomes a FormatException.
    if (rc != SQLITE_OK || sqlite3_step(appId.st) != SQLITE_ROW)
        raise(rc == SQLITE_OK ? SQLITE_NOTADB : rc, QStringLiteral("cannot read %1").arg(path), db);
    if (applicationID)
        *applicationID = static_cast<quint32>(sqlite3_column_int64(appId.st, 0));

    Stmt rows;
    // Rowid order is the order in which Write inserted the rows, so the resources keep their
    // sequence.
    rc = sqlite3_prepare_v2(db.db, "SELECT type, id, name, data FROM resources ORDER BY rowid", -1,
                            &rows.st, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xFF) == SQLITE_ERROR) // no such table or column: not one of ours
            throw FormatException(QStringLiteral("%1 holds no resource table").arg(path));
        raise(rc, QStringLiteral("cannot read %1").arg(path), db);
    }
    std::vector<Resource> out;
    std::set<std::pair<quint32, int>> seen;
    while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
        // The types are checked before any value is fetched, because sqlite3_column_text may
        // convert a value and so change the type reported for it.
        if (sqlite3_column_type(rows.st, 0) != SQLITE_TEXT ||
            sqlite3_column_type(rows.st, 1) != SQLITE_INTEGER)
            throw FormatException(QStringLiteral("%1: a resource without type or id").arg(path));
        Resource r;
        const auto *type = reinterpret_cast<const char *>(sqlite3_column_text(rows.st, 0));
        QString typeText = QString::fromUtf8(type, sqlite3_column_bytes(rows.st, 0));
        if (typeText.size() != 4)
            throw FormatException(
                QStringLiteral("%1: a resource type is not four characters").arg(path));
        r.Type = Text::CodeFromText(typeText);
        const sqlite3_int64 id = sqlite3_column_int64(rows.st, 1);
        // SQLite integers have 64 bits; without this check the cast to int would fold a large id
        // onto another one.
        if (id < INT32_MIN || id > INT32_MAX)
            throw FormatException(QStringLiteral("%1: a resource id out of range").arg(path));
        r.ID = static_cast<int>(id);
        // The pointer is fetched before the byte count, since the conversion to text settles the
        // length. A NULL name reads as an empty string.
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(rows.st, 2));
        r.Name = QString::fromUtf8(name ? name : "", sqlite3_column_bytes(rows.st, 2));
        const void *blob = sqlite3_column_blob(rows.st, 3);
        // SQLite returns a null pointer for an empty blob as well as for NULL; both become empty
        // data.
        r.Data = QByteArray(static_cast<const char *>(blob),
                            blob ? sqlite3_column_bytes(rows.st, 3) : 0);
        // A table made elsewhere may lack the primary key, so a repeated type and id is possible;
        // the first row wins and later ones are dropped.
        if (seen.insert({r.Type, r.ID}).second)
            out.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE)
        raise(rc, QStringLiteral("cannot read %1").arg(path), db);
    return out;
}

void Write(const QString &givenPath, quint32 applicationID,
           const std::vector<Resource> &resources) {
    // A link keeps pointing at the container: the file it names is replaced.
    const QFileInfo given(givenPath);
    const QString path = given.isSymLink() ? given.symLinkTarget() : givenPath;
    QFileInfo target(path);
    const QString dir = target.absolutePath();
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // Until setAutoRemove(false) below, leaving this function by an exception deletes it.
    QTemporaryFile temp(dir + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        throw IOException(
            QStringLiteral("cannot create a file in %1: %2").arg(dir, temp.errorString()));
    const QString tempPath = temp.fileName();
    // The database must not see an open descriptor of ours; the empty file
    // is a valid empty database.
    temp.close();
    // The rollback journal is a separate file that QTemporaryFile does not know about, so failures
    // have to remove it by name.
    auto cleanupJournal = [&] { QFile::remove(tempPath + QStringLiteral("-journal")); };

    {
        Db db;
        const QByteArray p = QFile::encodeName(tempPath);
        int rc = sqlite3_open_v2(p.constData(), &db.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            raise(rc, QStringLiteral("cannot write %1").arg(path), db);
        try {
            exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
            const QByteArray pragma =
                "PRAGMA application_id=" + QByteArray::number(static_cast<qint32>(applicationID)) +
                "; PRAGMA user_version=1;";
            exec(db, pragma.constData());
            // Table and rows share one transaction, which spares a sync to disk for each insert.
            exec(db, "BEGIN;"
                     "CREATE TABLE resources (type TEXT NOT NULL, id INTEGER NOT NULL,"
                     " name TEXT NOT NULL DEFAULT '', data BLOB NOT NULL,"
                     " PRIMARY KEY (type, id));");
            Stmt insert;
            // When the list repeats a type and id, the later resource replaces the earlier one
            // instead of breaking the primary key.
            rc = sqlite3_prepare_v2(db.db,
                                    "INSERT OR REPLACE INTO resources (type, id, name, data)"
                                    " VALUES (?1, ?2, ?3, ?4)",
                                    -1, &insert.st, nullptr);
            if (rc != SQLITE_OK)
                raise(rc, QStringLiteral("cannot write %1").arg(path), db);
            for (const auto &r : resources) {
                const QByteArray type = Text::TextFromCode(r.Type).toUtf8();
                const QByteArray name = r.Name.toUtf8();
                sqlite3_bind_text(insert.st, 1, type.constData(), type.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(insert.st, 2, r.ID);
                sqlite3_bind_text(insert.st, 3, name.constData(), name.size(), SQLITE_TRANSIENT);
                // An empty QByteArray still gives a non-null pointer, so it is bound as an empty
                // blob; a NULL would violate NOT NULL.
                sqlite3_bind_blob(insert.st, 4, r.Data.constData(), r.Data.size(),
                                  SQLITE_TRANSIENT);
                rc = sqlite3_step(insert.st);
                if (rc != SQLITE_DONE)
                    raise(rc, QStringLiteral("cannot write %1").arg(path), db);
                // A statement that has run must be reset before it can take new bindings; all four
                // are set again in each round.
                sqlite3_reset(insert.st);
            }
            exec(db, "COMMIT;");
        } catch (...) {
            cleanupJournal();
            throw;
        }
        // Plain sqlite3_close is used because it reports failure, which the destructor cannot. It
        // refuses while a statement is open, so insert has to end with the try block. On success
        // the pointer is cleared to prevent a second close.
        if (sqlite3_close(db.db) != SQLITE_OK) {
            cleanupJournal();
            throw IOException(QStringLiteral("cannot finish %1: %2").arg(path, db.error()));
        }
        db.db = nullptr;
    }

    // The new file takes the former file's permissions and Finder info.
    const QByteArray tp = QFile::encodeName(tempPath);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        ::chmod(tp.constData(), st.st_mode & 07777);
        MacMetadata::CopyFinderInfoAttribute(path, tempPath);
    } else {
        // The mask can be read only by setting it, so it is put back at once. QTemporaryFile
        // creates its file for the owner alone; a new container gets the usual mode instead, such
        // as 0644 for a mask of 022.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(tp.constData(), 0666 & ~mask);
    }
    // The sync comes after the mode and attribute changes and before the rename, so that after a
    // crash the name does not lead to a file whose content had not reached the disk.
    if (!syncPath(tempPath, O_RDONLY))
        throw IOException(QStringLiteral("cannot write %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::rename(tp.constData(), QFile::encodeName(path).constData()) != 0)
        throw IOException(QStringLiteral("cannot replace %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary name no longer exists after the rename, so there is nothing left for the
    // destructor to remove.
    temp.setAutoRemove(false);
    syncPath(dir, O_RDONLY | O_DIRECTORY);
}

} // namespace ResourceContainer
