#include "platform/sceneio/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/log/Log.h"

namespace ember {

namespace {

// Closes the descriptor whichever way the read ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool DataFile::Read(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    const std::string shown = Log::Printable(path);
    // Non-blocking, so that opening a pipe with no writer returns at once; the type is checked on
    // the open file itself, so it cannot change between the check and the read.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        error = shown + ": cannot be read";
        return false;
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        error = shown + ": cannot be read";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = shown + ": not a regular file";
        return false;
    }
    auto tooBig = [&](unsigned long long size) {
        text.clear();
        error = shown + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMaxBytes >> 20) + " MiB a data file may have";
        return false;
    };
    if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) return tooBig(info.st_size);
    // Read up to one byte past the limit: a file that grew since fstat is still caught.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > kMaxBytes) return tooBig(text.size());
            text.resize(std::min(text.size() * 2, kMaxBytes + 1));
        }
        ssize_t n = read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            text.clear();
            error = shown + ": cannot be read";
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

}  // namespace ember
