/*
 * Launches an Xvfb process and ties the DISPLAY variable to its lifetime. Start looks for the
 * program on PATH, spawns it with the write end of a pipe and blocks until a display number comes
 * back through that pipe. DISPLAY is saved and replaced only after that, so a failed Start leaves
 * the environment as it was. The destructor goes by pid_: above zero it stops the process and
 * restores the variable, otherwise it does nothing.
 */
#include "platform/render/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace ember::test {

// Gives the first executable match in PATH order, or an empty string. Empty PATH entries are
// skipped, and an unset PATH falls back to /usr/bin and /bin.
static std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool XvfbServer::Start(std::string& error, int screenWidth, int screenHeight) {
    std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        error = "Xvfb is not on PATH (package xvfb)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The read end closes on exec; the write end must stay open in the child, which gets its
    // number through -displayfd.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    // argv points into the strings of args, so args must be complete before this and outlive the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own write end, read could not report EOF after the child exits.
    close(fds[1]);
    // posix_spawn returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        close(fds[0]);
        pid_ = -1;
        error = xvfb + " does not start: " + std::strerror(rc);
        return false;
    }

    // Xvfb writes its display number once it listens; EOF means it gave up.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 15000) <= 0) {
            error = "Xvfb did not report a display within 15 s";
            break;
        }
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof(buffer));
        if (n <= 0) {
            error = "Xvfb exited before it opened a display";
            break;
        }
        // The number may come in pieces, so they are joined until the newline: "99\n" ends up as
        // ":99".
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // Timeout and EOF both end here: the child is stopped and reaped, and pid_ goes back to -1 so
    // that the destructor leaves DISPLAY alone.
    if (number.find('\n') == std::string::npos) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }
    number.resize(number.find('\n'));
    display_ = ":" + number;
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = old;
    }
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace ember::test
