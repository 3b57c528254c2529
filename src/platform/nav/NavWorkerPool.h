#pragma once
// A few threads that step the region crowds side by side. The calling thread takes tasks too
// and Run returns only once every task has finished, so nothing outside the navigation code
// ever sees another thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ember {

class NavWorkerPool {
  public:
    explicit NavWorkerPool(int workers);
    ~NavWorkerPool();
    NavWorkerPool(const NavWorkerPool&) = delete;
    NavWorkerPool& operator=(const NavWorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }

    // Calls task(i) once for every i in [0, count), on the workers and the calling thread.
    void Run(int count, const std::function<void(int)>& task);

    // How long the caller watches for the workers' last tasks to end before it sleeps.
    static constexpr std::chrono::microseconds kWatch{2000};

  private:
    void Work(const std::stop_token& stop);
    // Runs tasks of the current run while any are left to take; `lock` is held on entry and on
    // return.
    void TakeTasks(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;  // tasks in the current run
    int next_ = 0;   // the first not yet taken
    int done_ = 0;
    std::vector<std::jthread> threads_;
};

}  // namespace ember
