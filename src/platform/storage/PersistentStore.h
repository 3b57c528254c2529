#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ember {

// The save file: a small key-value store of typed int, float and string entries.
//
// Every entry remembers the type it was written with; reading it as another type gives the
// caller's default, the same as an absent key. Every Set is one committed transaction, so a
// process that is killed keeps everything it had set before. A file that is not a readable
// store is kept aside under a new name and a fresh store starts in its place; a path that
// cannot be used at all gives an in-memory store for the run. Either way one error line is
// logged and the game goes on.
//
// The game reaches the store through Active(); the app installs the file store at start-up,
// tests install an in-memory one.
class PersistentStore {
  public:
    // Opens (or creates) the store at `path`, creating missing directories. ":memory:" keeps
    // the entries in memory only.
    explicit PersistentStore(std::string path);
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteAll();

    // The path asked for; Path() stays the same when the store had to fall back to memory.
    const std::string& Path() const { return path_; }
    // True when the entries live in a file (false for ":memory:" and for the fallback).
    bool IsFile() const { return isFile_; }
    // Tells stores apart over the run: no two stores, even at one address, share a serial.
    std::uint64_t Serial() const { return serial_; }
    // SQLite's own consistency check of the open store: "ok", or what is wrong.
    std::string IntegrityCheck() const;

    // $XDG_DATA_HOME/emberwood/save.sqlite3, else ~/.local/share/emberwood/save.sqlite3.
    static std::string DefaultPath();

    // The store the game uses. Until one is installed, a process-wide in-memory store.
    static PersistentStore& Active();
    // Makes `store` the active one and returns the one it replaces (null for the built-in
    // in-memory store). Passing null goes back to the built-in store.
    static std::unique_ptr<PersistentStore> SetActive(std::unique_ptr<PersistentStore> store);

  private:
    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_;
    bool isFile_ = false;
    std::uint64_t serial_;
};

}  // namespace ember
