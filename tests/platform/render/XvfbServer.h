#pragma once
#include <sys/types.h>
#include <string>

namespace ember::test {

// A private virtual X display for tests that open windows: starts Xvfb on the first free display
// number, waits until it accepts clients and points DISPLAY at it; stops it when destroyed.
class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False with the reason in `error` (no Xvfb on PATH, it exited, it did not answer in time).
    bool Start(std::string& error, int screenWidth = 1920, int screenHeight = 1920);
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace ember::test
