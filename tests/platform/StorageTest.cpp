/*
 * Exercises PersistentStore on SQLite files and in memory: typed reads, reopening, exclusive use
 * of a save, batches, read-only and damaged files, and the default path. One table of writes and
 * expected reads serves both the in-memory and the reopened-file test, through Apply and then
 * Check. The crash tests fork a child that opens the store itself, learn over a pipe how far it
 * got, end it, and reopen the file in the parent. A live store holds its save, so tests that
 * reopen a path first let the earlier store leave scope or its process end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;
namespace fs = std::filesystem;

namespace {

// None of the three defaults occurs as a value in the table, so a getter that fell back to its
// default cannot be mistaken for one that found the entry.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "fallback";

struct Write {
    enum Kind { Int, Float, String } kind;
    int i = 0;
    float f = 0;
    std::string s = {};
};

Write Int(int v) {
    return {Write::Int, v};
}
Write Float(float v) {
    return {Write::Float, 0, v};
}
Write String(std::string v) {
    return {Write::String, 0, 0, std::move(v)};
}

// What each typed getter returns after the writes; nullopt means "the caller's default".
struct TypedCase {
    const char* what;
    std::vector<Write> writes;
    // At most one of the three is set in a row, because an entry answers only to the type it was
    // last written with.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Built on the first call and shared by both typed tests. The row with a NUL byte passes the
// length 3 explicitly; without it the string would end after "a" and the row would test nothing
// special.
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"absent key", {}, {}, {}, {}},
        {"int", {Int(42)}, 42, {}, {}},
        {"int zero", {Int(0)}, 0, {}, {}},
        {"int min", {Int(std::numeric_limits<int>::min())}, std::numeric_limits<int>::min(), {}, {}},
        {"int max", {Int(std::numeric_limits<int>::max())}, std::numeric_limits<int>::max(), {}, {}},
        {"float", {Float(3.25f)}, {}, 3.25f, {}},
        {"float with no short decimal form", {Float(0.1f)}, {}, 0.1f, {}},
        {"float negative zero", {Float(-0.0f)}, {}, -0.0f, {}},
        {"float smallest subnormal", {Float(1e-45f)}, {}, 1e-45f, {}},
        {"float max", {Float(std::numeric_limits<float>::max())}, {}, std::numeric_limits<float>::max(), {}},
        {"float infinity", {Float(-kInf)}, {}, -kInf, {}},
        {"float NaN", {Float(kNaN)}, {}, kNaN, {}},
        {"float that is whole", {Float(5.0f)}, {}, 5.0f, {}},
        {"string", {String("hello")}, {}, {}, "hello"},
        {"empty string is a value", {String("")}, {}, {}, ""},
        {"string that reads like an int", {String("42")}, {}, {}, "42"},
        {"string with SQL", {String("'); DROP TABLE entries; --")}, {}, {}, "'); DROP TABLE entries; --"},
        {"string with a NUL byte", {String(std::string("a\0b", 3))}, {}, {}, std::string("a\0b", 3)},
        {"string in UTF-8", {String("Grüße, 肉 🍖")}, {}, {}, "Grüße, 肉 🍖"},
        {"int then float", {Int(1), Float(2.5f)}, {}, 2.5f, {}},
        {"float then string", {Float(2.5f), String("x")}, {}, {}, "x"},
        {"string then int", {String("x"), Int(9)}, 9, {}, {}},
        {"int overwritten", {Int(1), Int(2)}, 2, {}, {}},
    };
    return cases;
}

// The writes go to one key in order, so {Int(1), Float(2.5f)} must leave an entry that only
// GetFloat can read, with no trace of the earlier int.
void Apply(PersistentStore& store, const std::string& key, const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        switch (w.kind) {
            case Write::Int:
                store.SetInt(key, w.i);
                break;
            case Write::Float:
                store.SetFloat(key, w.f);
                break;
            case Write::String:
                store.SetString(key, w.s);
                break;
        }
    }
}

// Bit for bit, so a lost sign of zero or a rounding through text shows; any NaN equals any NaN.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // With == the values 0.0f and -0.0f are equal, though their bits are 0x00000000 and
    // 0x80000000.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void Check(const PersistentStore& store, const std::string& key, const TypedCase& c) {
    SCOPED_TRACE(c.what);
    // A key exists after a write of whatever type, even where two of the getters return their
    // defaults.
    EXPECT_EQ(store.HasKey(key), !c.writes.empty());
    EXPECT_EQ(store.GetInt(key, kIntDefault), c.asInt.value_or(kIntDefault));
    float f = store.GetFloat(key, kFloatDefault);
    float want = c.asFloat.value_or(kFloatDefault);
    EXPECT_TRUE(SameFloat(f, want)) << f << " != " << want;
    EXPECT_EQ(store.GetString(key, kStringDefault), c.asString.value_or(kStringDefault));
}

std::string KeyOf(size_t i) {
    return "case" + std::to_string(i);
}

// Sets and restores one environment variable for the length of a test.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // A variable that was absent before is unset again rather than left as an empty string.
    ~EnvVar() { Set(old_ ? old_->c_str() : nullptr); }
    // Null removes the variable, while "" leaves it present but empty; the default path test needs
    // both states.
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PersistentStore, TypedEntriesGiveTheirValueOnlyToTheirOwnType) {
    PersistentStore store(":memory:");
    const auto& cases = TypedCases();
    // All rows are written before the first is checked, so a write that disturbs another key's
    // entry shows up as well.
    for (size_t i = 0; i < cases.size(); ++i) Apply(store, KeyOf(i), cases[i].writes);
    for (size_t i = 0; i < cases.size(); ++i) Check(store, KeyOf(i), cases[i]);
}

TEST(PersistentStore, TypedEntriesSurviveReopeningTheFile) {
    TempDir dir;
    // Neither "nested" nor "folders" exists yet, so opening the store has to create the missing
    // folders.
    std::string path = (dir.Path() / "nested" / "folders" / "save.sqlite3").string();
    const auto& cases = TypedCases();
    {
        // The inner scope closes this store before the second one opens the path; otherwise the
        // second would be refused as in use.
        PersistentStore store(path);
        EXPECT_TRUE(store.IsFile());
        for (size_t i = 0; i < cases.size(); ++i) Apply(store, KeyOf(i), cases[i].writes);
    }
    // Starts before the store is reopened, so a message logged during opening or reading fails the
    // last check.
    LogCapture log;
    PersistentStore store(path);
    EXPECT_TRUE(store.IsFile());
    for (size_t i = 0; i < cases.size(); ++i) Check(store, KeyOf(i), cases[i]);
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    EXPECT_TRUE(log.Lines().empty());
}

// The keys include pairs that a careless comparison would merge: two that differ only in case, one
// that is another plus a suffix, and "nul" beside a longer key that continues after a NUL byte.
TEST(PersistentStore, KeysAreDataNotSqlAndSuffixedKeysAreDistinct) {
    const std::vector<std::string> keys = {
        "moneyCount",
        "moneyCount_x",
        "MoneyCount",
        "",
        " ",
        "'",
        "\"",
        "a'; DROP TABLE entries; --",
        "?1",
        "%",
        "_",
        std::string("nul\0inside", 10),
        std::string("nul"),
        "ключ",
        "Site 3unlocked",
    };
    PersistentStore store(":memory:");
    // Each key gets its own number, so merged keys betray themselves: if "MoneyCount" overwrote
    // "moneyCount", the first read would give 102 instead of 100.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_FALSE(store.HasKey("moneyCount_y"));
}

TEST(PersistentStore, DeleteAllEmptiesTheStoreForGood) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    {
        PersistentStore store(path);
        store.SetInt("moneyCount", 120);
        store.SetFloat("maxCapacity", 12.0f);
        store.SetString("name", "hunter");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("moneyCount"));
        EXPECT_EQ(store.GetInt("moneyCount", 7), 7);
        EXPECT_EQ(store.GetFloat("maxCapacity", 5.0f), 5.0f);
        EXPECT_EQ(store.GetString("name", "none"), "none");
        store.SetInt("levelIndex", 2);  // the store stays usable
    }
    // Reopening shows that both the deletion and the set made after it reached the file, not just
    // the state of the first object.
    PersistentStore store(path);
    EXPECT_FALSE(store.HasKey("moneyCount"));
    EXPECT_EQ(store.GetInt("levelIndex", 0), 2);
}

namespace {

// An int entry read straight from the file, as another program would: nullopt when absent.
std::optional<long long> RawInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> out;
    // Opened read-only, so this probe cannot create a missing file or alter the entries it
    // inspects.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &stmt, nullptr);
        // The length -1 makes SQLite read the key up to its first NUL, so this helper suits only
        // keys without one.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite converts on request: a stored text such as "five" has no leading digits and comes
        // out as 0, which differs from the nullopt of a missing row.
        if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // A failed open can still leave a handle that must be released, and closing a null handle does
    // nothing.
    sqlite3_close(db);
    return out;
}

// Runs `body` in a child process; its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        Log::SetConsoleMuted(true);
        // _exit ends the child without running exit handlers or flushing output buffers copied
        // from the parent, so the child cannot repeat the test program's own output or carry on
        // with its tests.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGKILL, signal 9, gives 137, which stays clear of the small codes the
    // bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(PersistentStore, EverySetIsCommittedWhenItReturns) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    PersistentStore writer(path);
    writer.SetInt("moneyCount", 5);
    EXPECT_EQ(RawInt(path, "moneyCount"), 5);  // another connection sees only committed data
    writer.SetString("moneyCount", "five");
    EXPECT_EQ(writer.GetString("moneyCount", ""), "five");
    EXPECT_EQ(RawInt(path, "moneyCount"), 0) << "the text \"five\" read as an integer";
    // Checked while the writer is still open, because SQLite normally removes this file when the
    // last connection closes.
    EXPECT_TRUE(fs::exists(path + "-wal"));  // write-ahead log in use
}

// Two copies of the game on one save would overwrite each other: the second store is refused
// (whether it is another object or another process) and the first keeps its file.
TEST(PersistentStore, OneStoreHoldsASaveAtATime) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    {
        // Stays alive to the end of the block, so the later attempts on this path all meet a save
        // that is held.
        PersistentStore first(path);
        ASSERT_EQ(first.state(), PersistentStore::State::Writable);
        first.SetInt("moneyCount", 1);
        LogCapture log;
        PersistentStore second(path);
        EXPECT_EQ(second.state(), PersistentStore::State::InUse);
        EXPECT_FALSE(second.KeepsProgress());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(path + "\" (another running copy of the game is using it)"),
                  std::string::npos)
            << log.Lines()[0].text;
        // A refused store accepts the call without failing, but the value must not reach the file;
        // the first store still reads 1.
        second.SetInt("moneyCount", 99);
        first.SetInt("levelIndex", 2);
        EXPECT_EQ(first.GetInt("moneyCount", 0), 1);
        log.Clear();
        // Quiet only silences the log: the reason for the refusal remains available through
        // Problem().
        PersistentStore quiet(path, PersistentStore::Reporting::Quiet);
        EXPECT_EQ(quiet.state(), PersistentStore::State::InUse);
        EXPECT_EQ(quiet.Problem(), "another running copy of the game is using it");
        EXPECT_TRUE(log.Lines().empty());
        // The child reports through its exit code, 0 meaning that it was refused as expected,
        // because test expectations failing in the child would not be counted in the parent.
        EXPECT_EQ(InChild([&] {
                      PersistentStore other(path, PersistentStore::Reporting::Quiet);
                      return other.state() == PersistentStore::State::InUse ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(RawInt(path, "moneyCount"), 1);
    }
    // A copy that is killed while it holds the save lets go of it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // InChild waits until its child has ended, which does not fit here: this one has to stay
    // alive, holding the save, while the parent tries to open it.
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        Log::SetConsoleMuted(true);
        PersistentStore store(path);
        char ready = store.state() == PersistentStore::State::Writable ? 'y' : 'n';
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        // Keeps the process, and with it the store, in place until the signal arrives.
        pause();
        _exit(0);
    }
    char ready = 0;
    // Blocks until the child has opened its store. Without this wait the parent could get to the
    // save first and the roles would be swapped.
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    EXPECT_EQ(ready, 'y');
    {
        PersistentStore refused(path, PersistentStore::Reporting::Quiet);
        EXPECT_EQ(refused.state(), PersistentStore::State::InUse);
    }
    kill(holder, SIGKILL);
    // Waiting for the child to be gone guarantees that the system has released what it held before
    // the path is opened again.
    waitpid(holder, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    PersistentStore after(path);
    EXPECT_EQ(after.state(), PersistentStore::State::Writable);
    // The values set by the first store are still there, and the refused store's 99 is not.
    EXPECT_EQ(after.GetInt("moneyCount", 0), 1);
    EXPECT_EQ(after.GetInt("levelIndex", 0), 2);
}

// Values that must change together: a batch that ends keeps both, one whose process dies inside
// it (leaving without a word, or killed) keeps neither.
TEST(PersistentStore, ABatchKeepsAllItsSetsOrNone) {
    // The ways the child can leave the nested batches below; only the first runs the destructors
    // of both.
    enum class End { LeavesTheScope, ExitsInside, KilledInside, ExitsInsideTheOuterOfTwo };
    struct Case {
        const char* what;
        End end;
        bool kept;
    };
    const Case cases[] = {
        {"the batch ends", End::LeavesTheScope, true},
        {"the process exits inside the batch", End::ExitsInside, false},
        {"the process is killed inside the batch", End::KilledInside, false},
        {"the inner batch ends, the outer does not", End::ExitsInsideTheOuterOfTwo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.File("save.sqlite3");
        {
            // Puts 100 in the file and closes the store before the fork, so the child can take the
            // save and a lost batch has an older value to fall back to.
            PersistentStore store(path);
            store.SetInt("moneyCount", 100);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetConsoleMuted(true);
            // Opened after the fork, since an SQLite connection must not be carried over into a
            // child process.
            PersistentStore store(path);
            {
                PersistentStore::Batch outer(store);
                {
                    PersistentStore::Batch batch(store);
                    store.SetInt("moneyCount", 40);
                    store.SetInt("Bridge 1constructionHaveItems", 60);
                    if (store.GetInt("moneyCount", 0) != 40) _exit(4);  // a batch reads its own sets
                    // _exit runs no destructors, so neither batch ends and the store is not
                    // closed, much as in a sudden crash.
                    if (c.end == End::ExitsInside) _exit(0);
                    if (c.end == End::KilledInside) {
                        char done = 'y';
                        // Tells the parent that both sets have been made and the batch is still
                        // open, so the kill falls inside it and not before.
                        if (write(fds[1], &done, 1) != 1) _exit(3);
                        pause();
                    }
                }
                // The inner batch has ended by now, but its sets still depend on the outer one.
                // Leaving here must therefore lose them: the parent reads 100 for the money and
                // finds no bridge entry.
                if (c.end == End::ExitsInsideTheOuterOfTwo) _exit(0);
            }
            // Both batches have ended, so the sets have to be in the file even though the store's
            // destructor does not run.
            _exit(0);
        }
        // Only this case writes to the pipe; a read in the others would wait for a byte that is
        // not coming.
        if (c.end == End::KilledInside) {
            char done = 0;
            ASSERT_EQ(read(fds[0], &done, 1), 1);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        close(fds[1]);
        // A killed child has no exit code. For the others 0 means the planned end was reached,
        // while 3 and 4 mark a failed pipe write or a wrong read within the batch.
        if (c.end != End::KilledInside) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        PersistentStore store(path);
        EXPECT_EQ(store.IntegrityCheck(), "ok");
        // A mixed result such as 40 with no bridge entry fails one of these two checks, which is
        // the half-finished payment a batch exists to prevent.
        EXPECT_EQ(store.GetInt("moneyCount", -1), c.kept ? 40 : 100);
        EXPECT_EQ(store.GetInt("Bridge 1constructionHaveItems", -1), c.kept ? 60 : -1);
    }
}

// A save the player may only read (a read-only file, in a folder that may or may not be
// writable) is read and played on; nothing is written and one warning says so.
TEST(PersistentStore, ASaveThatCanOnlyBeReadIsReadAndKeepsNothing) {
    for (bool folderWritable : {false, true}) {
        SCOPED_TRACE(folderWritable ? "writable folder" : "read-only folder");
        TempDir dir;
        std::string path = dir.File("save.sqlite3");
        {
            // The save is filled and closed while it is still writable; the permissions are taken
            // away afterwards.
            PersistentStore store(path);
            store.SetInt("moneyCount", 480);
            store.SetFloat("maxCapacity", 15);
        }
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        // With 0555 no new file can be created in the folder, so the store has to manage without
        // any helper files beside the save.
        ASSERT_EQ(chmod(dir.Path().c_str(), folderWritable ? 0777 : 0555), 0);
        // Runs in a child because setuid cannot be undone here: it would leave the rest of the
        // test program without its rights.
        int code = InChild([&] {
            // Permissions do not hold back root: the reader runs as an ordinary user.
            if (getuid() == 0 && setuid(65534) != 0) return 77;
            LogCapture log;
            PersistentStore store(path);
            // An unexpected state is returned as 10 plus its number, so the failed check on the
            // exit code tells which state it was.
            if (store.state() != PersistentStore::State::ReadOnly)
                return 10 + static_cast<int>(store.state());
            if (store.GetInt("moneyCount", 0) != 480 || store.GetFloat("maxCapacity", 0) != 15) return 2;
            // The set is dropped rather than held in memory: the read further down must still give
            // 480.
            store.SetInt("moneyCount", 1);
            {
                // A batch on a store that cannot write must begin and end without trouble and
                // without a further warning.
                PersistentStore::Batch batch(store);
                store.SetInt("levelIndex", 3);
            }
            if (store.GetInt("moneyCount", 0) != 480 || store.HasKey("levelIndex")) return 3;
            // Comparing the whole list demands exactly one warning, even though several sets were
            // dropped after it.
            if (log.Texts(LogLevel::Warning) !=
                std::vector<std::string>{"Save file \"" + path +
                                         "\" can only be read; progress of this run will not be kept"})
                return 4;
            return log.Texts(LogLevel::Error).empty() ? 0 : 5;
        });
        // 77 is the child's sign that it could not give up root, in which case the permissions
        // would prove nothing.
        if (code == 77) GTEST_SKIP() << "cannot run as an ordinary user here";
        EXPECT_EQ(code, 0);
        // Deleting files needs write permission on their folder, and TempDir ignores errors on
        // removal, so a folder left at 0555 could stay behind unnoticed.
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(RawInt(path, "moneyCount"), 480);
        EXPECT_EQ(RawInt(path, "levelIndex"), std::nullopt);
    }
}

// A writer is killed with SIGKILL partway through 10,000 sets; each set it reported (after the
// set returned) must be in the file when it is opened again, and the file must be sound.
TEST(PersistentStore, KilledWriterKeepsEverySetItCompleted) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    constexpr int kSets = 10000;
    // The writer can be about 1024 reports ahead, as a pipe of 4096 bytes holds that many ints of
    // 4 bytes. A kill at 2000 thus lands near 3000 at the latest, far from 10000.
    constexpr int kKillAfter = 2000;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A small pipe keeps the writer at most ~1000 reports ahead of us, so the kill lands
    // in the middle of the run.
    fcntl(fds[1], F_SETPIPE_SZ, 4096);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        PersistentStore store(path);
        for (int i = 0; i < kSets; ++i) {
            std::string n = std::to_string(i);
            // Rotates through the types so that each has its share of entries. The floats are
            // multiples of 0.25, which are exact in this range: i = 4 gives "float/4" = 1.0, and
            // the check can compare exactly.
            switch (i % 3) {
                case 0:
                    store.SetInt("int/" + n, i * 7);
                    break;
                case 1:
                    store.SetFloat("float/" + n, static_cast<float>(i) * 0.25f);
                    break;
                default:
                    store.SetString("string/" + n, "\"" + n + "\"");
                    break;
            }
            store.SetInt("last", i);
            // Sent only after both sets have returned, which makes a received number a promise
            // that its entries are committed. A write this small goes into a pipe whole, so the
            // parent does not see half a number.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }

    // The parent must give up its own write end, or the read loop would not see the end of the
    // pipe after the child's death and would wait forever.
    close(fds[1]);
    int reported = -1;
    int value = 0;
    bool killed = false;
    // Goes on after the kill until the pipe is empty, since reports still waiting in it also stand
    // for completed sets that must be found.
    while (read(fds[0], &value, sizeof value) == sizeof value) {
        EXPECT_EQ(value, reported + 1);
        reported = value;
        // Numbers start at 0, so report 1999 is the 2000th. The flag makes sure the signal is sent
        // once while the remaining reports are drained.
        if (!killed && reported + 1 >= kKillAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // These checks make sure the writer really was interrupted midway; a run that finished or
    // failed early would pass the rest without proving anything.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
    ASSERT_GE(reported + 1, kKillAfter);
    ASSERT_LT(reported + 1, kSets) << "the writer finished before the kill";

    LogCapture log;
    PersistentStore store(path);
    ASSERT_TRUE(store.IsFile());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    int missing = 0;
    for (int i = 0; i <= reported; ++i) {
        std::string n = std::to_string(i);
        switch (i % 3) {
            case 0:
                // The comparison adds 1 for an entry that is missing or wrong; the default -1
                // cannot match, because the stored ints are not negative.
                missing += store.GetInt("int/" + n, -1) != i * 7;
                break;
            case 1:
                missing += store.GetFloat("float/" + n, -1.0f) != static_cast<float>(i) * 0.25f;
                break;
            default:
                missing += store.GetString("string/" + n, "") != "\"" + n + "\"";
                break;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << reported + 1 << " reported sets";
    int last = store.GetInt("last", -1);
    // The kill may fall between the set of "last" and its report, so the file can be one ahead:
    // with 2700 as the last report, both 2700 and 2701 are right.
    EXPECT_TRUE(last == reported || last == reported + 1) << last << " vs " << reported;
}

namespace {

// A store file with enough entries to span several pages, then damaged after its header;
// optionally marked as using a rollback journal, as files from other tools are.
std::string DamagedStoreBytes(const TempDir& dir, bool rollbackJournal) {
    std::string path = dir.File(rollbackJournal ? "rollback.sqlite3" : "wal.sqlite3");
    {
        PersistentStore store(path);
        // 500 values of 40 bytes come to 20000 bytes before keys and overhead, more than the 12288
        // bytes that the damage below reaches into.
        for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'x'));
    }
    // Read after the store has closed, when SQLite has moved the contents of the write-ahead log
    // into the main file.
    std::string bytes = TempDir::Read(path);
    if (rollbackJournal) bytes[18] = bytes[19] = 1;  // the header's read and write format versions
    // Overwrites bytes 4096 to 12287 and leaves the first 4096 as they are. The header still looks
    // like a database, so the damage only shows when the store looks further into the file.
    for (size_t i = 4096; i < bytes.size() && i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// The order of a directory listing is not fixed, so callers expect a single file or sort what they
// read.
std::vector<fs::path> AsideFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().starts_with("save.sqlite3.corrupt-")) out.push_back(e.path());
    return out;
}

}  // namespace

TEST(PersistentStore, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::string bytes;
        bool movedAside;
    };
    // The damaged files are made in a folder of their own, which leaves only the save under test
    // in each case's folder.
    TempDir sources;
    const Case cases[] = {
        {"text", "this is not a save file\n", true},
        {"zeros", std::string(8192, '\0'), true},
        {"damaged pages", DamagedStoreBytes(sources, false), true},
        {"damaged pages, rollback journal", DamagedStoreBytes(sources, true), true},
        {"empty file is a new store", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.File("save.sqlite3");
        TempDir::Write(path, c.bytes);

        LogCapture log;
        {
            PersistentStore store(path);
            EXPECT_TRUE(store.IsFile());
            // "key1" was among the entries of the damaged stores, so finding it here would mean
            // the old contents were still in use.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("moneyCount", 3);
        }
        auto aside = AsideFiles(dir);
        // SQLite treats a file of zero bytes as a new database, so there is nothing to rescue and
        // nothing to report.
        if (!c.movedAside) {
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_TRUE(aside.empty());
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TempDir::Read(aside[0]), c.bytes);  // nothing of the old file is lost
        // One line has to tell the whole story: it names both the save and the place its old
        // contents went.
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(path + "\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;

        log.Clear();
        PersistentStore reopened(path);  // the new file is a sound store
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(reopened.GetInt("moneyCount", 0), 3);
        EXPECT_EQ(reopened.IntegrityCheck(), "ok");
    }
}

TEST(PersistentStore, UnreadableFilesNeverReplaceOnesKeptAsideBefore) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    // Files kept aside earlier already have the names the next few seconds would give.
    std::vector<std::string> expected;
    std::time_t now = std::time(nullptr);
    for (int s = 0; s < 3; ++s) {
        std::time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        // Uses the same stamp as the store's own names, in local time. A file moved aside within
        // these three seconds finds its first choice taken and has to pick another name.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        expected.push_back("kept earlier " + std::to_string(s));
        TempDir::Write(path + ".corrupt-" + stamp, expected.back());
    }
    LogCapture log;
    for (std::string garbage : {"first garbage", "second garbage"}) {
        TempDir::Write(path, garbage);
        expected.push_back(garbage);
        // Closed at the end of each pass, so the next garbage replaces a save that no store holds.
        PersistentStore store(path);
        EXPECT_TRUE(store.IsFile());
    }

    std::vector<std::string> contents;
    for (const auto& file : AsideFiles(dir)) contents.push_back(TempDir::Read(file));
    std::sort(contents.begin(), contents.end());
    std::sort(expected.begin(), expected.end());
    // Three earlier files and two new ones make five. Equal sorted lists show that none was
    // overwritten, lost or changed.
    EXPECT_EQ(contents, expected);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST(PersistentStore, UnusablePathKeepsTheRunGoingInMemory) {
    TempDir dir;
    fs::create_directory(dir.Path() / "a-folder");
    TempDir::Write(dir.Path() / "a-file", "x");
    const std::string paths[] = {
        dir.File("a-folder"),                               // a folder where the file should be
        (dir.Path() / "a-file" / "save.sqlite3").string(),  // a file where a folder should be
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        PersistentStore store(path);
        EXPECT_FALSE(store.IsFile());
        // The store still works for this run, though nothing will be left of it afterwards.
        store.SetInt("moneyCount", 4);
        EXPECT_EQ(store.GetInt("moneyCount", 0), 4);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        // An obstacle in the path is not a damaged save, so it is neither moved nor altered, as
        // the checks after the loop confirm.
        EXPECT_TRUE(AsideFiles(dir).empty());
    }
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a-folder"));
    EXPECT_EQ(TempDir::Read(dir.Path() / "a-file"), "x");
}

TEST(PersistentStore, DefaultPathFollowsTheDataHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/emberwood/save.sqlite3"},
        {nullptr, "/home/hunter/.local/share/emberwood/save.sqlite3"},
        {"", "/home/hunter/.local/share/emberwood/save.sqlite3"},
        {"relative/dir", "/home/hunter/.local/share/emberwood/save.sqlite3"},  // must be absolute
    };
    // Fixed for the whole test, so the expected paths do not depend on who runs it; the destructor
    // puts the real value back.
    EnvVar home("HOME", "/home/hunter");
    for (const Case& c : cases) {
        // Replaced on each pass, so DefaultPath has to look at the environment at every call and
        // not remember its first answer.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PersistentStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PersistentStore, ActiveIsTheInstalledStore) {
    // SetActive hands back the store that was installed, which is kept here so the end of the test
    // can reinstall it. With null installed, Active() still returns a usable store, one without a
    // file.
    auto previous = PersistentStore::SetActive(nullptr);
    PersistentStore& builtIn = PersistentStore::Active();
    EXPECT_FALSE(builtIn.IsFile());

    auto mine = std::make_unique<PersistentStore>(":memory:");
    // Taken before the move empties the unique_ptr; it stays valid because the installed store
    // remains alive until "back" goes out of scope.
    PersistentStore* raw = mine.get();
    // Null comes back because nothing was installed: the built-in store is not given away to the
    // caller.
    EXPECT_EQ(PersistentStore::SetActive(std::move(mine)), nullptr);
    EXPECT_EQ(&PersistentStore::Active(), raw);
    PersistentStore::Active().SetInt("moneyCount", 9);
    EXPECT_EQ(raw->GetInt("moneyCount", 0), 9);

    auto back = PersistentStore::SetActive(std::move(previous));
    EXPECT_EQ(back.get(), raw);
}
