/*
 * Compares each frame's JSON summary with the one before it and turns the differences into money
 * sums, timed moments and rows, which then become JSON, CSV and SVG text. Sample fills the shared
 * state, and the const methods read it without changing it. The previous summary stays in last_,
 * so the totals and the change detection draw on the same copy. Samples have to arrive in time
 * order, because a new row is added only when its second is later than the last row's.
 */
#include "app/EconomyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ember {

namespace {

// A missing path or a value that is not a number reads as 0, so callers need no checks of their
// own, even while last_ is still null. Fractions round to the nearest whole number, halves away
// from zero: 2.5 becomes 3.
long long Number(const nlohmann::json& j, const nlohmann::json::json_pointer& at) {
    if (!j.contains(at)) return 0;
    const nlohmann::json& v = j.at(at);
    return v.is_number() ? static_cast<long long>(std::llround(v.get<double>())) : 0;
}

using Ptr = nlohmann::json::json_pointer;

// The totals a run's counters keep, as the report names them.
constexpr std::pair<const char*, const char*> kMeatCounters[] = {
    {"hunted", "meatHunted"}, {"cooked", "meatCooked"}, {"soldRaw", "meatSoldRaw"}, {"served", "meatServed"}};

// snprintf never writes past the buffer, so a text longer than 31 characters is cut off rather
// than overrunning it.
std::string Fixed(double v, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// Covers the characters that would be read as markup inside element text. Quotes pass through
// unchanged, so the result does not suit an attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// The first call only sets the baseline: its money counts as neither earned nor spent, and steps,
// sites or upgrades already present give no moments.
void EconomyReport::Sample(const nlohmann::json& summary, double seconds) {
    const long long money = Number(summary, Ptr("/money"));
    if (started_) {
        // Only the net change between two samples is seen. Going from 100 to 130 adds 30 to
        // earned_, and then dropping to 90 adds 40 to spent_; a gain and a cost within one frame
        // partly cancel out.
        if (money > money_) earned_ += money - money_;
        if (money < money_) spent_ += money_ - money;

        const long long due = Number(summary, Ptr("/tutorial/due"));
        const long long wasDue = Number(last_, Ptr("/tutorial/due"));
        // Records the steps that were passed, not the one now due: a move from 2 to 4 gives "step
        // 2" and "step 3". If the number falls, nothing is recorded.
        for (long long step = wasDue; step < due; ++step)
            moments_.push_back({seconds, "tutorial", "step " + std::to_string(step)});

        // The contains() test matters because operator[] on a const object must not be given a
        // missing key.
        const nlohmann::json& sites = summary.contains("sites") ? summary["sites"] : nlohmann::json::array();
        const nlohmann::json& wereSites = last_.contains("sites") ? last_["sites"] : nlohmann::json::array();
        for (std::size_t i = 0; i < sites.size(); ++i) {
            const bool built = sites[i].value("built", false);
            // Sites are matched by position, so the list has to keep its order between frames. A
            // site beyond the end of the previous list counts as not built before.
            const bool was = i < wereSites.size() && wereSites[i].value("built", false);
            if (built && !was) moments_.push_back({seconds, "site", sites[i].value("name", "site")});
        }

        static const char* kUpgradeNames[] = {"damage", "capacity", "helpers"};
        const nlohmann::json& levels = summary.value("upgradeLevels", nlohmann::json::array());
        const nlohmann::json& were = last_.value("upgradeLevels", nlohmann::json::array());
        // Stops at the shorter list, so unlike a new site, an upgrade with no earlier entry is not
        // recorded.
        for (std::size_t i = 0; i < levels.size() && i < were.size(); ++i) {
            if (!levels[i].is_number() || !were[i].is_number()) continue;
            // One moment for each level gained: index 0 going from 1 to 3 in a single frame gives
            // "damage 2" and "damage 3" at the same time.
            for (int level = were[i].get<int>() + 1; level <= levels[i].get<int>(); ++level)
                moments_.push_back(
                    {seconds, "upgrade",
                     std::string(i < 3 ? kUpgradeNames[i] : "upgrade") + " " + std::to_string(level)});
        }
    }
    // The small addition keeps a sum of frame times that lands a hair under a whole second, such
    // as 2.9999999999, from being filed under second 2.
    const int second = static_cast<int>(std::floor(seconds + 1e-9));
    // Testing started_ first keeps back() away from an empty rows_. Seconds that no sample falls
    // in are left out: samples at 4.9 and 7.1 give rows 4 and 7.
    if (!started_ || second > rows_.back().second) {
        rows_.push_back({second, money, Number(summary, Ptr("/resources/0")),
                         Number(summary, Ptr("/resources/1")), Number(summary, Ptr("/shop/served"))});
    }
    // These are set last, since all the comparisons above need the previous frame's values.
    started_ = true;
    money_ = money;
    lastSeconds_ = seconds;
    last_ = summary;
}

// Earned and spent are running sums, while the meat and customer figures are read from the latest
// summary. Before any sample the numbers are 0 and the lists are empty.
nlohmann::json EconomyReport::Totals() const {
    nlohmann::json j;
    j["seconds"] = std::round(lastSeconds_ * 1000) / 1000;
    j["money"] = {{"earned", earned_}, {"spent", spent_}, {"final", money_}};
    nlohmann::json meat;
    for (auto [name, counter] : kMeatCounters)
        meat[name] = Number(last_, Ptr("/counters/" + std::string(counter)));
    j["meat"] = meat;
    j["customersServed"] = Number(last_, Ptr("/shop/served"));
    auto list = [this](const char* kind) {
        // Starting from an array makes a kind without moments come out as [] instead of null.
        nlohmann::json items = nlohmann::json::array();
        for (const Moment& m : moments_)
            if (m.kind == kind)
                items.push_back({{"what", m.label}, {"seconds", std::round(m.seconds * 100) / 100}});
        return items;
    };
    j["tutorialSteps"] = list("tutorial");
    j["sitesBuilt"] = list("site");
    j["upgradesBought"] = list("upgrade");
    return j;
}

std::string EconomyReport::TimelineCsv() const {
    // The header's column order has to match the order in which the row fields are appended below.
    std::string csv = "second,money,rawMeatCarried,cookedMeatCarried,customersServed\n";
    for (const Row& r : rows_)
        csv += std::to_string(r.second) + "," + std::to_string(r.money) + "," + std::to_string(r.rawCarried) +
               "," + std::to_string(r.cookedCarried) + "," + std::to_string(r.served) + "\n";
    return csv;
}

// Money over time as a line, with a dashed mark for every moment: blue for tutorial steps,
// green for sites, orange for upgrades.
std::string EconomyReport::MoneySvg() const {
    const double width = 1000, height = 420, left = 70, right = 20, top = 30, bottom = 50;
    // At least one second, so that x() never divides by zero.
    const double duration = std::max(1.0, lastSeconds_);
    // Starting at 10 gives a run without money a usable scale and keeps y() from dividing by zero.
    long long peak = 10;
    for (const Row& r : rows_) peak = std::max(peak, r.money);
    auto x = [&](double s) { return left + (width - left - right) * s / duration; };
    // SVG's y grows downwards, so money is subtracted from the baseline: 0 lands at 370 and the
    // peak at 30.
    auto y = [&](double m) {
        return height - bottom - (height - top - bottom) * m / static_cast<double>(peak);
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fbf7ef\"/>\n"
        << "<text x=\"" << left << "\" y=\"20\" font-size=\"15\">Money over simulated time</text>\n";
    // Axes with a few ticks.
    svg << "<line x1=\"" << left << "\" y1=\"" << y(0) << "\" x2=\"" << width - right << "\" y2=\"" << y(0)
        << "\" stroke=\"#555\"/>\n<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left
        << "\" y2=\"" << y(0) << "\" stroke=\"#555\"/>\n";
    // One loop labels both axes at each fifth. With a duration of 100 and a peak of 50, i = 2 puts
    // "40 s" at x 434 and "20" beside height 234.
    for (int i = 0; i <= 5; ++i) {
        const double s = duration * i / 5, m = static_cast<double>(peak) * i / 5;
        svg << "<text x=\"" << Fixed(x(s), 1) << "\" y=\"" << Fixed(y(0) + 18, 1)
            << "\" text-anchor=\"middle\">" << Fixed(s, 0) << " s</text>\n";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y(m) + 4, 1) << "\" text-anchor=\"end\">"
            << Fixed(m, 0) << "</text>\n";
    }
    int lane = 0;
    for (const Moment& m : moments_) {
        const char* colour = m.kind == "tutorial" ? "#3a6ea5" : m.kind == "site" ? "#3f8f3a" : "#d9822b";
        const double mx = x(m.seconds);
        svg << "<line x1=\"" << Fixed(mx, 1) << "\" y1=\"" << top << "\" x2=\"" << Fixed(mx, 1) << "\" y2=\""
            << y(0) << "\" stroke=\"" << colour << "\" stroke-dasharray=\"3,3\"/>\n";
        // Labels cycle through eight heights, 42 to 133 in steps of 13, so that neighbouring marks
        // do not write over each other; the ninth is back at 42.
        svg << "<text x=\"" << Fixed(mx + 3, 1) << "\" y=\"" << top + 12 + 13 * (lane++ % 8) << "\" fill=\""
            << colour << "\">" << Escaped(m.label) << "</text>\n";
    }
    svg << "<polyline fill=\"none\" stroke=\"#b8860b\" stroke-width=\"2\" points=\"";
    for (const Row& r : rows_)
        svg << Fixed(x(r.second), 1) << "," << Fixed(y(static_cast<double>(r.money)), 1) << " ";
    svg << "\"/>\n</svg>\n";
    return svg.str();
}

// Stops at the first failure, leaving in place whatever files were written before it.
bool EconomyReport::Write(const std::string& dir, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "--report " + dir + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    // All three texts are built before the first file is opened.
    const std::pair<const char*, std::string> files[] = {
        {"report.json", Totals().dump(2) + "\n"}, {"timeline.csv", TimelineCsv()}, {"money.svg", MoneySvg()}};
    for (const auto& [name, text] : files) {
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        // Binary mode keeps the line ends as "\n" on every platform, and an earlier report in the
        // same folder is replaced.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "--report " + path.string() + ": cannot write the file";
            return false;
        }
    }
    return true;
}

}  // namespace ember
