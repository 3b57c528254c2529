// The worker pool runs every task of a run exactly once, on the workers and the caller,
// and returns only once all have finished: with fewer tasks than threads, one task, more tasks
// than threads, and tasks long enough that the caller stops watching and sleeps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/jobs/WorkerPool.h"

using namespace ember;

namespace {

// Runs `count` tasks that each count themselves and then busy themselves for `busy`; returns
// how often each ran and whether all had finished when Run returned.
std::vector<int> RunCounted(WorkerPool& pool, int count, std::chrono::microseconds busy, bool& allDone) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    std::atomic<int> finished{0};
    pool.Run(count, [&](int i) {
        runs[static_cast<size_t>(i)].fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + busy;
        while (std::chrono::steady_clock::now() < until) {
        }
        finished.fetch_add(1);
    });
    allDone = finished.load() == count;
    std::vector<int> out;
    for (const auto& r : runs) out.push_back(r.load());
    return out;
}

}  // namespace

TEST(WorkerPool, EveryTaskRunsOnceAndRunReturnsWhenAllHaveFinished) {
    WorkerPool pool(3);
    struct Case {
        const char* what;
        int tasks;
        std::chrono::microseconds busy;
    };
    const Case cases[] = {
        {"fewer tasks than threads", 2, std::chrono::microseconds(200)},
        {"one task", 1, std::chrono::microseconds(200)},
        {"more tasks than threads", 17, std::chrono::microseconds(200)},
        {"tasks outlasting the watch", 4, WorkerPool::kWatch * 2},
    };
    for (int round = 0; round < 10; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bool allDone = false;
            EXPECT_EQ(RunCounted(pool, c.tasks, c.busy, allDone),
                      std::vector<int>(static_cast<size_t>(c.tasks), 1));
            EXPECT_TRUE(allDone);
        }
    }
}

// The caller wakes one worker and each woken worker the next: with as many tasks as threads,
// every worker gets one, so all the tasks are under way at the same time.
TEST(WorkerPool, EveryWorkerIsWokenForTasksLeft) {
    WorkerPool pool(3);
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> started{0};
        std::atomic<int> sawAll{0};
        pool.Run(4, [&](int) {
            started.fetch_add(1);
            // Waits for the other three; a worker left asleep would leave it waiting for good,
            // so it gives up after a while rather than hang.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (started.load() < 4 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            if (started.load() == 4) sawAll.fetch_add(1);
        });
        ASSERT_EQ(sawAll.load(), 4) << "round " << round;
    }
}
