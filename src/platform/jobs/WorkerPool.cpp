#include "platform/jobs/WorkerPool.h"

namespace ember {

WorkerPool::WorkerPool(int workers) {
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

WorkerPool::~WorkerPool() {
    for (std::jthread& t : threads_) t.request_stop();
    wake_.notify_all();
    // The threads are joined as they go.
}

void WorkerPool::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return next_ < count_; })) {
        const int i = next_++;
        const std::function<void(int)>& task = *task_;
        lock.unlock();
        task(i);
        lock.lock();
        if (++done_ == count_) finished_.notify_one();
    }
}

void WorkerPool::Run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    done_ = 0;
    if (count > 1) wake_.notify_all();
    while (next_ < count_) {
        const int i = next_++;
        lock.unlock();
        task(i);
        lock.lock();
        ++done_;
    }
    finished_.wait(lock, [this] { return done_ == count_; });
    // Nothing is left to take, so no worker reads the task again.
    count_ = next_ = done_ = 0;
    task_ = nullptr;
}

}  // namespace ember
