#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace ember {

// Folds the bytes of a run's state into one 64-bit FNV-1a value, so that two runs can be
// compared frame for frame: equal inputs, equal hashes.
class StateHasher {
  public:
    void Mix(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Mix(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "mix plain values only");
        Mix(&value, sizeof value);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace ember
