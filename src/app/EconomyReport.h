#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ember {

// Where a run's time and money went, for whoever tunes the game's pacing. It watches the run
// summary every frame and keeps what changed: the simulated second each tutorial step was
// done, each site built and each upgrade bought, money earned and spent, and once a second a
// row of money, meat carried and customers served. Write() leaves three files in a folder:
// report.json (the totals and moments), timeline.csv (the rows) and money.svg (money over
// time with the moments marked).
class EconomyReport {
  public:
    struct Moment {
        double seconds = 0;
        std::string kind;  // "tutorial", "site", "upgrade"
        std::string label;
    };

    // One frame's summary at `seconds` of game time.
    void Sample(const nlohmann::json& summary, double seconds);
    // Creates `dir` if needed and writes the three files; false with `error` naming what failed.
    bool Write(const std::string& dir, std::string& error) const;

    nlohmann::json Totals() const;
    const std::vector<Moment>& Moments() const { return moments_; }
    std::string TimelineCsv() const;
    std::string MoneySvg() const;

  private:
    struct Row {
        int second = 0;
        long long money = 0;
        long long rawCarried = 0;
        long long cookedCarried = 0;
        long long served = 0;
    };

    bool started_ = false;
    double lastSeconds_ = 0;
    long long money_ = 0, earned_ = 0, spent_ = 0;
    nlohmann::json last_;  // the previous frame's summary
    std::vector<Moment> moments_;
    std::vector<Row> rows_;
};

}  // namespace ember
