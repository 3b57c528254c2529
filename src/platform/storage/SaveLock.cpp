#include "platform/storage/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ember {

SaveLock::~SaveLock() {
    if (fd_ >= 0) close(fd_);  // closing the only descriptor lets go of the lock
}

SaveLock::Result SaveLock::Acquire(const std::string& savePath) {
    if (fd_ >= 0) return Result::Held;
    std::string path = LockPath(savePath);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder we may only read still has room for a lock on a lock file left there before.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Result::NotPossible;
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? Result::HeldElsewhere : Result::NotPossible;
    }
    fd_ = fd;
    return Result::Held;
}

}  // namespace ember
