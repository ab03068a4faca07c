#include "bank/BankChanges.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QHash>

#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace {
struct Ledger {
    QByteArray known; // the watched state as this process last accounted for it
    quint64 epoch = 1;
};

std::mutex& ledgerMutex() {
    static std::mutex m;
    return m;
}

QHash<QString, Ledger>& ledgers() {
    static QHash<QString, Ledger> l;
    return l;
}

struct Watched {
    sqlite3* db = nullptr;
    QString path;
    bool textChanged = false;
    bool committed = false;
};

// The first page as it is in the file, read through the connection's own file
// handle: opening and closing another handle on the file would drop the locks
// the engine holds on it.
QByteArray firstPage(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    QByteArray page(1024, '\0');
    const int rc = file->pMethods->xRead(file, page.data(), int(page.size()), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) // a short read fills with zeros
        return QByteArrayLiteral("unreadable");
    return page;
}

// Size, time of change and identity of a file, or "-" when there is none.
QByteArray fileStamp(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return QByteArrayLiteral("-");
    return QByteArray::number(qint64(st.st_size)) + '/' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '/' + QByteArray::number(quint64(st.st_ino));
}

// What is watched of the bank: its first page, which every commit rewrites in the
// usual journal mode, and, for a bank in WAL mode, whose commits go to the -wal
// file and reach the main file only at a checkpoint, both files' stamps. Only
// stat() looks at the files: opening and closing another handle on a file of the
// bank would drop the engine's locks on it. (In WAL mode this process's own
// checkpoints look like changes from elsewhere: at worst a cache is rebuilt.)
QByteArray watched(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    const QByteArray name(file ? file : "");
    if (name.isEmpty())
        return firstPage(db);
    return firstPage(db) + fileStamp(name) + fileStamp(name + "-wal");
}

// A change nobody here can account for: the text may be anything now.
void observe(Ledger& l, const QByteArray& page) {
    if (page != l.known) {
        ++l.epoch;
        l.known = page;
    }
}

// The engine's full name of the file, the same for every connection to it.
QString fileOf(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return QString::fromUtf8(file ? file : "");
}

bool isTextTable(const char* name) {
    if (!name)
        return false;
    for (const char* stem : {"tb_Paper", "tb_Single", "tb_Multi", "tb_CaseItem", "tb_CaseTopic"}) {
        const size_t n = std::strlen(stem);
        if (sqlite3_strnicmp(name, stem, int(n)) == 0) {
            const char* rest = name + n;
            if (*rest == '\0')
                return false;
            for (; *rest; ++rest)
                if (*rest < '0' || *rest > '9')
                    return false;
            return true;
        }
    }
    return false;
}

bool changesText(int action, const char* arg1, const char* arg2);

int authorize(void* arg, int action, const char* arg1, const char* arg2, const char*, const char*) {
    if (changesText(action, arg1, arg2))
        static_cast<Watched*>(arg)->textChanged = true;
    return SQLITE_OK;
}

int beforeCommit(void* arg) {
    auto* w = static_cast<Watched*>(arg);
    // The connection holds its write lock here, so the file is still as it was
    // before this commit: anything new in it came from elsewhere.
    const QByteArray page = watched(w->db);
    std::lock_guard<std::mutex> lock(ledgerMutex());
    Ledger& l = ledgers()[w->path];
    if (w->committed) // a second commit on the connection: its first one is not accounted for yet
        ++l.epoch;
    else
        observe(l, page);
    w->committed = true;
    return 0;
}
bool changesText(int action, const char* arg1, const char* arg2) {
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        return isTextTable(arg1);
    case SQLITE_UPDATE:
        // A wrong mark and its count are the only columns a sitting writes.
        return isTextTable(arg1) && arg2 && sqlite3_stricmp(arg2, "isWrong") != 0 &&
               sqlite3_stricmp(arg2, "WrongTimes") != 0;
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
        return isTextTable(arg1) || isTextTable(arg2);
    default:
        return false;
    }
}
} // namespace

namespace BankChanges {

void Watch(sqlite3* db) {
    auto* w = new Watched{db, fileOf(db)};
    sqlite3_set_authorizer(db, &authorize, w);
    sqlite3_commit_hook(db, &beforeCommit, w);
}

void Finish(sqlite3* db) {
    auto* w = static_cast<Watched*>(sqlite3_commit_hook(db, nullptr, nullptr));
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (!w)
        return;
    if (w->committed) {
        // The commits have landed: the page now is this connection's doing.
        const QByteArray page = watched(db);
        std::lock_guard<std::mutex> lock(ledgerMutex());
        Ledger& l = ledgers()[w->path];
        if (w->textChanged)
            ++l.epoch;
        l.known = page;
    } else if (w->textChanged) {
        // Prepared but never committed: nothing changed, but saying so costs one rebuild at most.
        std::lock_guard<std::mutex> lock(ledgerMutex());
        ++ledgers()[w->path].epoch;
    }
    delete w;
}

void Start() {
    std::lock_guard<std::mutex> lock(ledgerMutex());
    ledgers();
}

quint64 TextEpoch(sqlite3* db) {
    const QString path = fileOf(db);
    const QByteArray page = watched(db);
    std::lock_guard<std::mutex> lock(ledgerMutex());
    Ledger& l = ledgers()[path];
    observe(l, page);
    return l.epoch;
}

} // namespace BankChanges
