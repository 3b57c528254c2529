#pragma once
#include <cstddef>

namespace ember {

// Asks for every cache line of `bytes` bytes from `start` ahead of reading them: a hint only,
// for walks over many objects that lie all over memory.
inline void PrefetchRange(const void* start, std::size_t bytes) {
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}

}  // namespace ember
