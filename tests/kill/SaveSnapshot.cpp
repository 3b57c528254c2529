/*
 * Reads a save through SQLite into memory, so the connection is already closed when the caller
 * looks at the result. Read opens the file, collects the integrity report, looks for the entries
 * table and copies its rows by their stored type. Damage that SQLite can report still yields a
 * snapshot, with the report in it; only a failed call gives none and sets the error.
 */
#include "SaveSnapshot.h"

#include <sqlite3.h>

namespace killrun {

namespace {

// Closes the connection whichever way Read leaves.
struct Connection {
    sqlite3* db = nullptr;
    // Needed after a failed open too, since SQLite usually hands out a handle even then; closing
    // null does nothing.
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// A NULL column gives a null pointer, which must not reach the std::string constructor. The copy
// outlives the next step, which invalidates SQLite's own buffer.
std::string Text(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::optional<SaveSnapshot> SaveSnapshot::Read(const std::string& path, std::string& error) {
    Connection c;
    // Read-write without create: a missing file is an error, and a log left by a killed writer
    // is replayed into the file as the game's next start would.
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = path + ": cannot open: " + (c.db ? sqlite3_errmsg(c.db) : "out of memory");
        return std::nullopt;
    }
    SaveSnapshot snapshot;
    {
        Statement check;
        if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &check.stmt, nullptr) != SQLITE_OK) {
            error = path + ": integrity check cannot run: " + sqlite3_errmsg(c.db);
            return std::nullopt;
        }
        // The member starts as "ok"; without clearing it, a sound file would read "ok" twice and
        // fail a comparison with "ok".
        snapshot.integrity_.clear();
        int rc;
        while ((rc = sqlite3_step(check.stmt)) == SQLITE_ROW) {
            if (!snapshot.integrity_.empty()) snapshot.integrity_ += '\n';
            snapshot.integrity_ += Text(check.stmt, 0);
        }
        // The loop also ends on an error, so only SQLITE_DONE proves that the report is complete.
        if (rc != SQLITE_DONE) {
            error = path + ": integrity check failed to run: " + sqlite3_errmsg(c.db);
            return std::nullopt;
        }
    }
    // A game killed between making the file and making its table leaves a store with no entries.
    {
        Statement table;
        if (sqlite3_prepare_v2(c.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'",
                               -1, &table.stmt, nullptr) != SQLITE_OK) {
            error = path + ": cannot list its tables: " + sqlite3_errmsg(c.db);
            return std::nullopt;
        }
        if (sqlite3_step(table.stmt) != SQLITE_ROW) return snapshot;
    }
    Statement rows;
    if (sqlite3_prepare_v2(c.db, "SELECT key, value FROM entries", -1, &rows.stmt, nullptr) != SQLITE_OK) {
        error = path + ": no entries table: " + sqlite3_errmsg(c.db);
        return std::nullopt;
    }
    int rc;
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        std::string key = Text(rows.stmt, 0);
        // The type belongs to the single value, not the column, so rows may differ. It is asked
        // before any read of the value, because a conversion would make it unreliable.
        switch (sqlite3_column_type(rows.stmt, 1)) {
            case SQLITE_INTEGER:
                snapshot.entries_[key] = static_cast<long long>(sqlite3_column_int64(rows.stmt, 1));
                break;
            case SQLITE_FLOAT:
                snapshot.entries_[key] = sqlite3_column_double(rows.stmt, 1);
                break;
            default:
                snapshot.entries_[key] = Text(rows.stmt, 1);
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        error = path + ": reading the entries failed: " + sqlite3_errmsg(c.db);
        return std::nullopt;
    }
    return snapshot;
}

// A stored 3.0 is a double and gives the fallback; nothing is rounded or parsed.
long long SaveSnapshot::Int(const std::string& key, long long fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (const long long* v = std::get_if<long long>(&it->second)) return *v;
    return fallback;
}

}  // namespace killrun
