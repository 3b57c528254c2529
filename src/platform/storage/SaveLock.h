#pragma once
#include <string>

namespace ember {

// One running copy of the game per save file: an exclusive lock (flock) on a lock file beside the
// save, held for the life of this object. The system lets go of it when the process ends, however
// it ends, so a crashed or killed game never leaves its save locked.
class SaveLock {
  public:
    enum class Result {
        Held,           // this object holds the save
        HeldElsewhere,  // another open store (in this process or another) holds it
        NotPossible,    // no lock file can be made or opened there (a read-only folder)
    };

    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Tries once, without waiting, to hold the save at `savePath`.
    Result Acquire(const std::string& savePath);

    static std::string LockPath(const std::string& savePath) { return savePath + ".lock"; }

  private:
    int fd_ = -1;
};

}  // namespace ember
