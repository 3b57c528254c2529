#pragma once
#include <map>
#include <string>

namespace ember {

// Running totals of what a run produced (meat hunted, cooked, sold, served), kept by name for
// the run summary and the economy report. Game code adds; nothing else changes them.
class RunCounters {
  public:
    static void Add(const std::string& name, long long amount = 1);
    static long long Get(const std::string& name);
    static const std::map<std::string, long long>& All();
    // A new run starts from nothing (tests run many in one process).
    static void Reset();
};

}  // namespace ember
