#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ember {

class SaveLock;

// The save file: a small key-value store of typed int, float and string entries.
//
// Every entry remembers the type it was written with; reading it as another type gives the
// caller's default, the same as an absent key. Every Set is one committed transaction, so a
// process that is killed keeps everything it had set before; a Batch makes several sets one
// transaction. One open store holds a save file at a time (an exclusive lock beside it): a second
// store on the same file, in this process or another, gets State::InUse and keeps its entries in
// memory. A file that can be read but not written gives its entries, keeps no set and says so
// once (a warning). A file that is not a readable store is kept aside under a new name and a
// fresh store starts in its place; a path that cannot be used at all gives an in-memory store
// for the run. Unless told to be quiet, an InUse or unusable path is logged as an error line
// and the game goes on.
//
// The game reaches the store through Active(); the app installs the file store at start-up,
// tests install an in-memory one.
class PersistentStore {
  public:
    enum class State {
        Writable,  // a file; every set is kept
        ReadOnly,  // a file that can only be read: its entries are there, sets are not kept
        Memory,    // ":memory:", as asked
        Unusable,  // the path cannot hold a store; the entries live in memory for this run
        InUse,     // another open store holds the file; the entries live in memory for this run
    };
    enum class Reporting {
        Log,    // an InUse or unusable path is logged as an error line
        Quiet,  // the caller reports it (Problem() says why)
    };

    // Opens (or creates) the store at `path`, creating missing directories. ":memory:" keeps
    // the entries in memory only.
    explicit PersistentStore(std::string path, Reporting reporting = Reporting::Log);
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    // Several sets as one transaction: either all of them reach the file or, if the process dies
    // before the batch ends, none does. Values that must change together (money and a site's
    // paid amount, an upgrade's level and money) are set inside one:
    //
    //     {
    //         PersistentStore::Batch batch(store);
    //         store.SetInt("moneyCount", money);
    //         store.SetInt("Bridge 1constructionHaveItems", paid);
    //     }  // both are committed here, together
    //
    // The batch commits when it goes out of scope. Batches nest: only the outermost commits.
    // Reads inside a batch see its sets. Keep a batch to one frame's work: while it is open the
    // sets of other connections to the file wait.
    class Batch {
      public:
        explicit Batch(PersistentStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PersistentStore& store_;
    };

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
    bool IsFile() const { return state_ == State::Writable || state_ == State::ReadOnly; }
    State state() const { return state_; }
    // True when sets outlive the run: a writable file.
    bool KeepsProgress() const { return state_ == State::Writable; }
    // Why the path gave no file store (Unusable, InUse), in words for an error line.
    const std::string& Problem() const { return problem_; }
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
    void UseMemory(State state, std::string problem, Reporting reporting);

    std::unique_ptr<SaveLock> lock_;
    std::unique_ptr<Db> db_;
    std::string path_;
    State state_ = State::Memory;
    std::string problem_;
    std::uint64_t serial_;
};

}  // namespace ember
