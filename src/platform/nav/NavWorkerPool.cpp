#include "platform/nav/NavWorkerPool.h"

#include <chrono>

namespace ember {

NavWorkerPool::NavWorkerPool(int workers) {
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

NavWorkerPool::~NavWorkerPool() {
    for (std::jthread& t : threads_) t.request_stop();
    wake_.notify_all();
    // The threads are joined as they go.
}

void NavWorkerPool::TakeTasks(std::unique_lock<std::mutex>& lock) {
    while (next_ < count_) {
        const int i = next_++;
        const std::function<void(int)>& task = *task_;
        lock.unlock();
        task(i);
        lock.lock();
        if (++done_ == count_) finished_.notify_one();
    }
}

void NavWorkerPool::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return next_ < count_; })) TakeTasks(lock);
}

void NavWorkerPool::Run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 1;  // the first is the caller's
    done_ = 0;
    lock.unlock();
    // Woken with the lock let go, so a worker that gets going at once does not find it held
    // (and, run on the caller's core, hold up the caller until it is).
    if (count > 1) wake_.notify_all();
    task(0);
    lock.lock();
    ++done_;
    TakeTasks(lock);
    // The last tasks are under way on the workers: watch for them to end for a while, as being
    // woken when they do can take longer than they have left.
    const auto until = std::chrono::steady_clock::now() + kWatch;
    while (done_ < count_ && std::chrono::steady_clock::now() < until) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    finished_.wait(lock, [this] { return done_ == count_; });
    // Nothing is left to take, so no worker reads the task again.
    count_ = next_ = done_ = 0;
    task_ = nullptr;
}

}  // namespace ember
