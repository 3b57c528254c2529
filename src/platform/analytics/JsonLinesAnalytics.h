#pragma once
#include <fstream>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEventSink.h"

namespace ember {

// The built-in back end of a desktop build: appends one JSON object per call, one per line,
// to a file (analytics.jsonl beside the save file), flushed at once so a killed run keeps it:
//   {"backEnd":"design","event":"DesignEvent","id":"LevelReached: 2","time":"2025-05-01T10:00:00.250Z"}
class JsonLinesAnalytics : public AnalyticsEventSink {
  public:
    explicit JsonLinesAnalytics(std::string path);

    const std::string& Path() const { return path_; }

    // analytics.jsonl in the folder of `savePath`.
    static std::string PathBeside(std::string_view savePath);

  protected:
    void Record(const AnalyticsEvent& event) override;

  private:
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;  // the file could not be opened; that was logged once
};

}  // namespace ember
