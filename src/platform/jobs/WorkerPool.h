#pragma once
// A few threads that a backend runs its own work on side by side (the region crowds, the
// animators' poses). The calling thread takes tasks too and a run returns only once every task
// has finished, so nothing outside the backend that owns the pool ever sees another thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ember {

class WorkerPool {
  public:
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }

    // Threads besides the caller's that this machine has room for, at most `most`.
    static int Spare(int most);

    // Calls task(i) once for every i in [0, count), on the workers and the calling thread.
    void Run(int count, const std::function<void(int)>& task);

    // The same, for tasks the caller makes ready while the workers already take them: Begin,
    // then Ready with the growing number of tasks ready so far, then Finish, which takes what
    // is left and returns once every task has finished. `task` must outlive the run.
    void Begin(const std::function<void(int)>& task);
    void Ready(int count);
    void Finish();

    // How long the caller watches for the workers' last tasks to end before it sleeps.
    static constexpr std::chrono::microseconds kWatch{2000};

  private:
    void Work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;  // tasks ready in the current run
    int next_ = 0;   // the first not yet taken
    int done_ = 0;
    int sleeping_ = 0;  // workers waiting for tasks
    std::vector<std::jthread> threads_;
};

}  // namespace ember
