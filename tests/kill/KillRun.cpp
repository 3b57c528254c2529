// Kills the game again and again while it plays on one save file, and after every kill checks
// that the save lost nothing: it is whole, nothing that only grows went back, and every money
// move was stored whole (SaveAudit). Then starts the game once more on it to see it load.
//
//   ember_kill --game build/emberwood [--kills N] [--seed N] [--min-ms A] [--max-ms B]
//              [--player "ARGS"]... [--money N] [--counter-money N] [--step N]
//              [--paid SITE=N]... [--keep DIR]
//
// Each run starts the game headless on the save with one of the players (flags given to the
// game, taken in turn), waits a random time between A and B milliseconds of wall time and sends
// SIGKILL. --money and --counter-money start the save with that much money in hand and lying
// at the counter, --step with that tutorial step due and --paid with N paid into the site whose
// parent object is SITE (booked as earned), so that a short run already moves money (pays for
// sites, buys upgrades, cashes in). Exit code 0 when every
// kill left a sound save, 1 otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveAudit.h"
#include "SaveSnapshot.h"
#include "UpgradePrices.h"
#include "platform/storage/PersistentStore.h"

namespace fs = std::filesystem;
using namespace killrun;

namespace {

struct Options {
    std::string game;
    int kills = 5;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int minMs = 300;
    int maxMs = 1500;
    std::vector<std::string> players;
    int money = 0;
    int counterMoney = 0;
    int step = -1;
    std::vector<std::pair<std::string, int>> paid;
    std::string keep;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr, "ember_kill: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: ember_kill --game PATH [--kills N] [--seed N] [--min-ms A] [--max-ms B]\n"
                 "                  [--player \"ARGS\"]... [--money N] [--counter-money N] [--step N]\n"
                 "                  [--paid SITE=N]... [--keep DIR]\n");
    return 2;
}

bool ToInt(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= low && out <= high;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Starts `args` with its output going to `logPath`; the child's id, or -1. The child dies with
// this process, so a kill run that is itself stopped leaves no game running.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

// How a run ended: killed by us, or on its own with an exit code or a signal of its own.
struct Ending {
    bool killed = false;
    int exitCode = -1;
    int signal = 0;
};

Ending KillAfter(pid_t pid, std::chrono::milliseconds delay) {
    const auto deadline = std::chrono::steady_clock::now() + delay;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Ending e;
            if (WIFEXITED(status)) e.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
            return e;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    Ending e;
    e.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) e.exitCode = WEXITSTATUS(status);
    return e;
}

std::string Tail(const std::string& path, std::size_t bytes = 1500) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > bytes ? "..." + text.substr(text.size() - bytes) : text;
}

std::string Brief(const SaveSnapshot& s) {
    long long paid = 0;
    for (const auto& [key, value] : s.Entries())
        if (key.ends_with("constructionHaveItems")) paid += s.Int(key, 0);
    return "money " + std::to_string(s.Int("moneyCount", 0)) + ", paid into sites " + std::to_string(paid) +
           ", spent " + std::to_string(s.Int("moneySpent", 0)) + ", earned " +
           std::to_string(s.Int("moneyEarned", 0)) + ", at the counter " +
           std::to_string(s.Int("MoneyCountExchange", 0)) + ", step " +
           std::to_string(s.Int("activeTutorialIndex", 0)) + ", level " +
           std::to_string(s.Int("levelIndex", 0));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help") return Usage("kills the game at random moments and checks its save");
        if (i + 1 >= argc) return Usage(flag + " needs a value");
        const char* value = argv[++i];
        long long n = 0;
        if (flag == "--game") {
            o.game = value;
        } else if (flag == "--kills" && ToInt(value, 1, 1000000, n)) {
            o.kills = static_cast<int>(n);
        } else if (flag == "--seed" && ToInt(value, 0, 1LL << 62, n)) {
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (flag == "--min-ms" && ToInt(value, 0, 3600000, n)) {
            o.minMs = static_cast<int>(n);
        } else if (flag == "--max-ms" && ToInt(value, 0, 3600000, n)) {
            o.maxMs = static_cast<int>(n);
        } else if (flag == "--player") {
            o.players.push_back(value);
        } else if (flag == "--money" && ToInt(value, 0, 1000000000, n)) {
            o.money = static_cast<int>(n);
        } else if (flag == "--counter-money" && ToInt(value, 0, 10000, n)) {
            o.counterMoney = static_cast<int>(n);
        } else if (flag == "--step" && ToInt(value, 0, 11, n)) {
            o.step = static_cast<int>(n);
        } else if (const char* eq = std::strchr(value, '=');
                   flag == "--paid" && eq && eq != value && ToInt(eq + 1, 0, 1000000, n)) {
            o.paid.emplace_back(std::string(value, eq), static_cast<int>(n));
        } else if (flag == "--keep") {
            o.keep = value;
        } else {
            return Usage("bad flag or value: " + flag + " " + value);
        }
    }
    if (o.game.empty()) return Usage("--game is needed");
    if (o.maxMs < o.minMs) return Usage("--max-ms is below --min-ms");
    if (o.players.empty()) o.players.push_back("--stick 1,0");
    if (!o.seedGiven) o.seed = std::random_device{}();

    std::string error;
    std::optional<UpgradePrices> prices =
        UpgradePrices::Load(EMBER_SOURCE_DIR "/data/scenes/game.json", error);
    if (!prices) return Usage(error);
    SaveAudit audit(std::move(*prices));

    fs::path dir = o.keep.empty() ? fs::temp_directory_path() / ("ember-kill-" + std::to_string(getpid()))
                                  : fs::path(o.keep);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) return Usage("cannot make " + dir.string() + ": " + ec.message());
    const std::string save = (dir / "save.sqlite3").string();
    const std::string log = (dir / "run.log").string();

    // The money the save starts with, booked as earned like any other.
    if (o.money > 0 || o.counterMoney > 0 || o.step >= 0 || !o.paid.empty()) {
        ember::PersistentStore store(save);
        ember::PersistentStore::Batch batch(store);
        int earned = o.money;
        for (const auto& [site, amount] : o.paid) {
            store.SetInt(site + "constructionHaveItems", amount);
            earned += amount;
        }
        store.SetInt("moneyCount", o.money);
        store.SetInt("moneyEarned", earned);
        store.SetInt("moneySpent", 0);
        store.SetInt("MoneyCountExchange", o.counterMoney);
        if (o.step >= 0) store.SetInt("activeTutorialIndex", o.step);
    }

    std::printf("kill run: %d kills, seed %llu, %d to %d ms, save %s\n", o.kills,
                static_cast<unsigned long long>(o.seed), o.minMs, o.maxMs, save.c_str());
    std::mt19937_64 random(o.seed);
    std::uniform_int_distribution<int> delays(o.minMs, o.maxMs);
    std::optional<SaveSnapshot> last;
    int failures = 0, finishedEarly = 0;
    for (int k = 1; k <= o.kills; ++k) {
        const std::string& player = o.players[static_cast<std::size_t>(k - 1) % o.players.size()];
        std::vector<std::string> args = {
            o.game,      "--headless", "--save", save,
            "--seconds", "7200",       "--seed", std::to_string(random() % 1000000)};
        for (const std::string& w : Words(player)) args.push_back(w);
        const int delay = delays(random);
        pid_t pid = Spawn(args, log);
        if (pid < 0) return Usage("cannot start " + o.game);
        Ending ending = KillAfter(pid, std::chrono::milliseconds(delay));

        std::vector<std::string> problems;
        if (!ending.killed) {
            ++finishedEarly;
            if (ending.exitCode != 0)
                problems.push_back("the game ended on its own (exit " + std::to_string(ending.exitCode) +
                                   ", signal " + std::to_string(ending.signal) + "):\n" + Tail(log));
        }
        std::optional<SaveSnapshot> now;
        // Killed before it made the save: nothing to check yet.
        if (!last && !fs::exists(save, ec))
            now = SaveSnapshot();
        else
            now = SaveSnapshot::Read(save, error);
        if (!now) {
            problems.push_back(error);
        } else {
            for (std::string& p : audit.Check(last ? &*last : nullptr, *now))
                problems.push_back(std::move(p));
        }
        std::printf("kill %d/%d after %d ms (%s): %s%s\n", k, o.kills, delay, player.c_str(),
                    problems.empty() ? "ok" : "FAILED", now ? (", " + Brief(*now)).c_str() : "");
        for (const std::string& p : problems) std::printf("    %s\n", p.c_str());
        std::fflush(stdout);
        if (!problems.empty()) {
            ++failures;
            fs::copy_file(save, dir / ("save-after-kill-" + std::to_string(k) + ".sqlite3"),
                          fs::copy_options::overwrite_existing, ec);
        }
        if (now) last = std::move(now);
    }

    // The save must still start the game: no damaged value, nothing moved aside, the same money.
    const std::vector<std::string> check = {o.game, "--headless", "--save", save,       "--scene",
                                            "1",    "--frames",   "2",      "--summary"};
    pid_t pid = Spawn(check, log);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return Usage("cannot start " + o.game);
    std::string output = Tail(log, 1u << 20);
    std::string summaryLine;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') summaryLine = line;
    nlohmann::json summary = nlohmann::json::parse(summaryLine, nullptr, false);
    std::vector<std::string> problems;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problems.push_back("the last start failed");
    for (const char* sign : {"Saved \"", "not a readable store", "Cannot open save file"})
        if (output.find(sign) != std::string::npos) problems.push_back("the last start said: " + Tail(log));
    if (summary.is_discarded() || !summary.contains("money"))
        problems.push_back("the last start printed no summary");
    else if (last && summary["money"].get<long long>() != last->Int("moneyCount", 0))
        problems.push_back("the last start has money " + summary["money"].dump() + ", the save " +
                           std::to_string(last->Int("moneyCount", 0)));
    std::printf("restart on the save: %s\n", problems.empty() ? "ok" : "FAILED");
    for (const std::string& p : problems) std::printf("    %s\n", p.c_str());
    if (!problems.empty()) ++failures;

    std::printf("kill run: %d kills, %d runs ended before their kill, %d failures\n", o.kills, finishedEarly,
                failures);
    if (failures == 0 && o.keep.empty()) fs::remove_all(dir, ec);
    if (failures > 0) std::printf("the save and the last run's output are kept in %s\n", dir.c_str());
    return failures == 0 ? 0 : 1;
}
