#ifndef INDEXER_PLATFORM_SCOPE_EXIT_H_
#define INDEXER_PLATFORM_SCOPE_EXIT_H_

#include <utility>

namespace platform {

// Runs an action when the scope it lives in ends, however it ends: normally, by an early
// return or by an exception. The action must not throw. For what has to be undone or restored
// on every way out of an operation (a file closed, an index emptied, a flag cleared):
//
//   ScopeExit reset_index([&] { index.Reset(); });
template <typename Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action action_;
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_SCOPE_EXIT_H_
