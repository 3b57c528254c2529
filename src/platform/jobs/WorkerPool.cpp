#include "platform/jobs/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace ember {

WorkerPool::WorkerPool(int workers) {
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

int WorkerPool::Spare(int most) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, most);
}

WorkerPool::~WorkerPool() {
    for (std::jthread& t : threads_) t.request_stop();
    wake_.notify_all();
    // The threads are joined as they go.
}

void WorkerPool::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++sleeping_;
        const bool woken = wake_.wait(lock, stop, [this] { return next_ < count_; });
        --sleeping_;
        if (!woken) return;
        // Takes tasks as long as there are any ready, without sleeping in between.
        while (next_ < count_) {
            const int i = next_++;
            const std::function<void(int)>& task = *task_;
            // The caller wakes one worker, and each woken worker the next while tasks are left,
            // so the caller does not wait for the system to wake them all.
            const bool wakeNext = sleeping_ > 0 && next_ < count_;
            lock.unlock();
            if (wakeNext) wake_.notify_one();
            task(i);
            lock.lock();
            if (++done_ == count_) finished_.notify_one();
        }
    }
}

void WorkerPool::Run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    Begin(task);
    Ready(count);
    Finish();
}

void WorkerPool::Begin(const std::function<void(int)>& task) {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = next_ = done_ = 0;
}

void WorkerPool::Ready(int count) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (count <= count_) return;
        count_ = count;
        // One task left over is the caller's own.
        wake = sleeping_ > 0 && count_ - next_ > 1;
    }
    // Woken with the lock let go, so a worker that gets going at once does not find it held
    // (and, run on the caller's core, hold up the caller until it is). It wakes the next.
    if (wake) wake_.notify_one();
}

void WorkerPool::Finish() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const int i = next_++;
        lock.unlock();
        (*task_)(i);
        lock.lock();
        ++done_;
    }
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
