// How many threads silben gives to reading and rewriting a large grammar.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace syllables {

/// A file is worked on in parts of about this many bytes at the same time,
/// by at most kMaxThreads threads; a smaller file by one.
inline constexpr uint64_t kPartSize = uint64_t{4} << 20;
inline constexpr size_t kMaxThreads = 8;
/// The rewrite hands the output on in pieces of about this many bytes.
inline constexpr uint64_t kPieceSize = uint64_t{1} << 19;

/// The threads for a file of `size` bytes (unknown: one), by its size and
/// the processors of the machine.
inline size_t ThreadsFor(std::optional<uint64_t> size) {
  const size_t processors = std::min<size_t>(std::thread::hardware_concurrency(), kMaxThreads);
  if (!size || processors < 2) return 1;
  return static_cast<size_t>(std::clamp<uint64_t>(*size / kPartSize, 1, processors));
}

/// Threads that are joined on every way out of the scope that holds them.
class ThreadGroup {
 public:
  ThreadGroup() = default;
  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;
  ~ThreadGroup() { JoinAll(); }

  /// Runs `work` in a thread of its own; false when no thread can be had.
  template <class Work>
  bool Start(Work&& work) {
    try {
      threads_.emplace_back(std::forward<Work>(work));
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  /// Waits for every thread started.
  void JoinAll() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
    threads_.clear();
  }

  size_t size() const { return threads_.size(); }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace syllables
