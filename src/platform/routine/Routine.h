#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ember {

class RoutineScheduler;

// Names one started routine. Stays valid (reading as not running) after the routine ends.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool IsNone() const { return generation == 0; }
    explicit operator bool() const { return !IsNone(); }
    bool operator==(const RoutineHandle&) const = default;

    // `co_await StartRoutine(child)` waits until the child has finished.
    bool await_ready() const noexcept { return IsNone(); }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> h) const {
        return h.promise().scheduler->WaitChild(h.promise().slot, *this);
    }
    void await_resume() const noexcept {}
};

// The return type of every timed sequence. A Routine does nothing until it is started through a
// behaviour (`StartRoutine`), which runs it at once up to its first wait.
class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// What a routine waits for. Each is used as `co_await Wait(1.5f);`.
struct RoutineWait {
    enum class Kind { GameTime, RealTime, NextFrame, EndOfFrame, FixedStep, Until, While };
    Kind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> h) {
        h.promise().scheduler->Suspend(h.promise().slot, std::move(*this));
    }
    void await_resume() const noexcept {}
};

inline RoutineWait Wait(double gameSeconds) {
    return {RoutineWait::Kind::GameTime, gameSeconds, {}};
}
inline RoutineWait WaitRealtime(double realSeconds) {
    return {RoutineWait::Kind::RealTime, realSeconds, {}};
}
inline RoutineWait NextFrame() {
    return {RoutineWait::Kind::NextFrame, 0, {}};
}
inline RoutineWait EndOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0, {}};
}
inline RoutineWait FixedStep() {
    return {RoutineWait::Kind::FixedStep, 0, {}};
}
inline RoutineWait WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0, std::move(condition)};
}
inline RoutineWait WaitWhile(std::function<bool()> condition) {
    return {RoutineWait::Kind::While, 0, std::move(condition)};
}

}  // namespace ember

#include "platform/routine/RoutineScheduler.h"
