#include "platform/storage/PersistentStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/SaveLock.h"

namespace ember {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryPath = ":memory:";

// The type an entry was written with, kept in its own column beside the value.
enum class EntryType : int { Int = 1, Float = 2, String = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as it was bound
    ") WITHOUT ROWID";

constexpr const char* kGetSql = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHasSql = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM entries";

// Why a path did not give a store: the file is there but is not a store (kept aside and
// replaced), or the path cannot be used at all (permissions, a directory, a locked file).
enum class OpenFailure { None, NotAStore, Unusable };

bool IsNotAStore(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// SQLite's check reports one problem per line; the log gets one line, cut short.
std::string OneLine(std::string text) {
    constexpr size_t kMax = 160;
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    if (out.size() > kMax) out = out.substr(0, kMax) + "...";
    return out;
}

// Resets a statement when a call is done with it, whichever way the call leaves.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : stmt_(s) {}
    ~StatementUse() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A name beside `path` that no file has yet: save.sqlite3.corrupt-20250101-120000, then -2, -3...
fs::path AsideName(const fs::path& path) {
    std::string base = path.string() + ".corrupt-" + Timestamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// file:/path?immutable=1, the path's bytes that a URI cannot hold %-escaped.
std::string UnchangingUri(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

struct PersistentStore::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::string error;          // SQLite's message for the last failed open
    bool writeFailing = false;  // a failed write has been logged and none has succeeded since
    bool readOnly = false;      // the file could be opened for reading only
    int batchDepth = 0;         // open Batch scopes
    bool inBatch = false;       // the outermost batch began a transaction

    ~Db() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &has, &deleteAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (handle) sqlite3_close_v2(handle);
        handle = nullptr;
    }

    OpenFailure Fail(int rc, OpenFailure kind) {
        error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        Close();
        return kind;
    }

    // Runs one statement that yields at most a single text row (a pragma) and returns it.
    int Pragma(const char* sql, std::string* result) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                if (result) {
                    const unsigned char* text = sqlite3_column_text(stmt, 0);
                    *result = text ? reinterpret_cast<const char*>(text) : "";
                }
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    // `unchanging`: open a file we may only read, in a folder we may not write either, as one that
    // nobody changes while we read it (SQLite cannot make the shared-memory file its log needs).
    OpenFailure Open(const std::string& path, bool unchanging = false) {
        bool memory = path == kMemoryPath;
        int rc =
            unchanging
                ? sqlite3_open_v2(UnchangingUri(path).c_str(), &handle,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                : sqlite3_open_v2(path.c_str(), &handle,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, OpenFailure::Unusable);
        sqlite3_extended_result_codes(handle, 1);
        // Another connection holding the file briefly (a batch) is waited for, not taken as an error.
        sqlite3_busy_timeout(handle, 2000);
        // SQLite opens a file it may not write for reading only.
        readOnly = !memory && sqlite3_db_readonly(handle, "main") == 1;

        // The first statement reads the header and every page: this is where a file that is not a
        // store shows itself, before anything is written to it.
        if (!memory) {
            std::string check;
            rc = Pragma("PRAGMA quick_check", &check);
            if (rc != SQLITE_OK)
                return Fail(rc, IsNotAStore(rc) ? OpenFailure::NotAStore : OpenFailure::Unusable);
            if (check != "ok") {
                error = "damaged: " + OneLine(check);
                Close();
                return OpenFailure::NotAStore;
            }
        }
        // A file that can only be read is read as it is: no journal change, no table is made.
        if (!readOnly) {
            rc = Pragma("PRAGMA journal_mode = WAL", nullptr);
            if (rc != SQLITE_OK)
                return Fail(rc, IsNotAStore(rc) ? OpenFailure::NotAStore : OpenFailure::Unusable);
            // With the write-ahead log and NORMAL, each commit is in the log file when the call
            // returns: a process that dies right after keeps it. Only a power cut or system crash
            // can roll back the last few commits, and even that never leaves a broken file.
            rc = Pragma("PRAGMA synchronous = NORMAL", nullptr);
            if (rc != SQLITE_OK) return Fail(rc, OpenFailure::Unusable);
            rc = sqlite3_exec(handle, kSchema, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return Fail(rc, IsNotAStore(rc) ? OpenFailure::NotAStore : OpenFailure::Unusable);
        }
        // A database whose "entries" table has other columns is somebody else's file.
        for (auto [sql, stmt] : {std::pair{kGetSql, &get}, std::pair{kSetSql, &set}, std::pair{kHasSql, &has},
                                 std::pair{kDeleteAllSql, &deleteAll}}) {
            rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                int primary = rc & 0xff;
                bool foreign = primary == SQLITE_ERROR || IsNotAStore(rc);
                return Fail(rc, foreign ? OpenFailure::NotAStore : OpenFailure::Unusable);
            }
        }
        return OpenFailure::None;
    }

    // Writes one entry in its own transaction (the statement runs in autocommit mode).
    void Set(std::string_view key, EntryType type, auto bindValue) {
        if (!set || readOnly) return;
        StatementUse use(set);
        BindKey(set, key);
        sqlite3_bind_int(set, 2, static_cast<int>(type));
        bindValue(set, 3);
        int rc = sqlite3_step(set);
        ReportWrite(rc == SQLITE_DONE, "set \"" + std::string(key) + "\"");
    }

    void ReportWrite(bool ok, const std::string& what) {
        if (ok) {
            writeFailing = false;
            return;
        }
        // Logged once until a write succeeds again: the money counter alone writes many times
        // a second and would flood the log on a full disk.
        if (!writeFailing) Log::Error("Save store " + what + " failed: " + sqlite3_errmsg(handle));
        writeFailing = true;
    }

    void BeginBatch() {
        if (batchDepth++ > 0 || !handle || readOnly) return;
        int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        inBatch = rc == SQLITE_OK;
        if (!inBatch) ReportWrite(false, "begin a batch");
    }

    void EndBatch() {
        if (--batchDepth > 0 || !inBatch) return;
        inBatch = false;
        int rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        ReportWrite(rc == SQLITE_OK, "commit a batch");
        if (rc != SQLITE_OK) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // Looks `key` up; true when it holds an entry of `type`, with the get statement on its row.
    bool Find(std::string_view key, EntryType type) {
        if (!get) return false;
        BindKey(get, key);
        if (sqlite3_step(get) != SQLITE_ROW) return false;
        return sqlite3_column_int(get, 0) == static_cast<int>(type);
    }
};

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

PersistentStore::PersistentStore(std::string path, Reporting reporting)
    : db_(std::make_unique<Db>()), path_(std::move(path)), serial_(NextSerial()) {
    if (path_ == kMemoryPath) {
        db_->Open(kMemoryPath);
        state_ = State::Memory;
        return;
    }

    fs::path file(path_);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        UseMemory(State::Unusable, "its folder cannot be made: " + ec.message(), reporting);
        return;
    }

    // The lock comes first: a file another copy of the game holds is not touched at all, not even
    // moved aside when it looks broken.
    lock_ = std::make_unique<SaveLock>();
    if (lock_->Acquire(path_) == SaveLock::Result::HeldElsewhere) {
        UseMemory(State::InUse, "another running copy of the game is using it", reporting);
        return;
    }

    OpenFailure failure = db_->Open(path_);
    if (failure == OpenFailure::Unusable && access(path_.c_str(), R_OK) == 0 &&
        access(path_.c_str(), W_OK) != 0) {
        std::string firstError = db_->error;
        failure = db_->Open(path_, /*unchanging=*/true);
        if (failure != OpenFailure::None) {
            db_->Close();
            db_->error = firstError;
            failure = OpenFailure::Unusable;
        }
    }
    if (failure == OpenFailure::None) {
        state_ = db_->readOnly ? State::ReadOnly : State::Writable;
        if (db_->readOnly)
            Log::Warning("Save file \"" + path_ +
                         "\" can only be read; progress of this run will not be kept");
        return;
    }
    if (failure == OpenFailure::Unusable) {
        UseMemory(State::Unusable, db_->error, reporting);
        return;
    }

    // Not a store: keep the file (and any log files beside it) under a new name, then start over.
    std::string reason = db_->error;
    fs::path aside = AsideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        UseMemory(State::Unusable,
                  "not a readable store (" + reason + ") and could not be moved aside (" + ec.message() + ")",
                  reporting);
        return;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = path_ + suffix;
        std::error_code sideEc;
        if (fs::exists(side, sideEc)) fs::rename(side, aside.string() + suffix, sideEc);
    }
    failure = db_->Open(path_);
    if (failure != OpenFailure::None) {
        UseMemory(State::Unusable,
                  "not a readable store (" + reason + "); moved it to \"" + aside.string() +
                      "\" but a new store could not be created (" + db_->error + ")",
                  reporting);
        return;
    }
    state_ = State::Writable;
    Log::Error("Save file \"" + path_ + "\" is not a readable store (" + reason + "); moved it to \"" +
               aside.string() + "\" and started a new one");
}

void PersistentStore::UseMemory(State state, std::string problem, Reporting reporting) {
    state_ = state;
    problem_ = std::move(problem);
    lock_.reset();
    db_->Close();
    db_->Open(kMemoryPath);
    if (reporting == Reporting::Log)
        Log::Error("Cannot open save file \"" + path_ + "\" (" + problem_ +
                   "); progress of this run is kept in memory only");
}

PersistentStore::Batch::Batch(PersistentStore& store) : store_(store) {
    store_.db_->BeginBatch();
}

PersistentStore::Batch::~Batch() {
    store_.db_->EndBatch();
}

PersistentStore::~PersistentStore() = default;

int PersistentStore::GetInt(std::string_view key, int defaultValue) const {
    StatementUse use(db_->get);
    if (!db_->Find(key, EntryType::Int) || sqlite3_column_type(db_->get, 1) != SQLITE_INTEGER)
        return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(db_->get, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float PersistentStore::GetFloat(std::string_view key, float defaultValue) const {
    StatementUse use(db_->get);
    if (!db_->Find(key, EntryType::Float)) return defaultValue;
    switch (sqlite3_column_type(db_->get, 1)) {
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(db_->get, 1));
        // SQLite keeps a NaN as NULL.
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return defaultValue;
    }
}

std::string PersistentStore::GetString(std::string_view key, std::string_view defaultValue) const {
    StatementUse use(db_->get);
    if (!db_->Find(key, EntryType::String) || sqlite3_column_type(db_->get, 1) != SQLITE_TEXT)
        return std::string(defaultValue);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(db_->get, 1));
    int size = sqlite3_column_bytes(db_->get, 1);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void PersistentStore::SetInt(std::string_view key, int value) {
    db_->Set(key, EntryType::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void PersistentStore::SetFloat(std::string_view key, float value) {
    db_->Set(key, EntryType::Float,
             [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, static_cast<double>(value)); });
}

void PersistentStore::SetString(std::string_view key, std::string_view value) {
    db_->Set(key, EntryType::String, [value](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PersistentStore::HasKey(std::string_view key) const {
    if (!db_->has) return false;
    StatementUse use(db_->has);
    BindKey(db_->has, key);
    return sqlite3_step(db_->has) == SQLITE_ROW;
}

void PersistentStore::DeleteAll() {
    if (!db_->deleteAll) return;
    StatementUse use(db_->deleteAll);
    db_->ReportWrite(sqlite3_step(db_->deleteAll) == SQLITE_DONE, "delete all");
}

std::string PersistentStore::IntegrityCheck() const {
    if (!db_->handle) return "not open";
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    int rc = sqlite3_prepare_v2(db_->handle, "PRAGMA integrity_check", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!out.empty()) out += '\n';
        out += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_OK || out.empty()) out = sqlite3_errmsg(db_->handle);
    sqlite3_finalize(stmt);
    return out;
}

std::string PersistentStore::DefaultPath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory rules say a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = fs::path(home ? home : ".") / ".local" / "share";
    }
    return (base / "emberwood" / "save.sqlite3").string();
}

namespace {
struct ActiveStore {
    std::unique_ptr<PersistentStore> installed;
    std::unique_ptr<PersistentStore> builtIn;
};
ActiveStore& Stores() {
    static ActiveStore s;
    return s;
}
}  // namespace

PersistentStore& PersistentStore::Active() {
    auto& s = Stores();
    if (s.installed) return *s.installed;
    if (!s.builtIn) s.builtIn = std::make_unique<PersistentStore>(kMemoryPath);
    return *s.builtIn;
}

std::unique_ptr<PersistentStore> PersistentStore::SetActive(std::unique_ptr<PersistentStore> store) {
    auto& s = Stores();
    std::swap(s.installed, store);
    return store;
}

}  // namespace ember
