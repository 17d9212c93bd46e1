/*
 * Turns SIGINT and SIGTERM into one process-wide atomic flag holding the first signal's number,
 * which the program can also set, clear, test or raise as Interrupted at a check.
 */
#include "platform/interruption.h"

#include <signal.h>

#include <atomic>
#include <string>

namespace platform {
namespace {

std::atomic<int> received_signal{0};
// Only a lock-free atomic may be touched from a signal handler; the build fails otherwise.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteSignal(int signal_number) {
  // The first signal decides how the command ends (130 or 143); later ones change nothing.
  int none = 0;
  received_signal.compare_exchange_strong(none, signal_number, std::memory_order_relaxed);
}

}  // namespace

Interrupted::Interrupted(int signal_number)
    : std::runtime_error("interrupted by signal " + std::to_string(signal_number)),
      signal_number_(signal_number) {}

void InstallInterruptionHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes system calls the signal cut short rather than failing them with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void RequestInterruption() { received_signal.store(SIGINT, std::memory_order_relaxed); }

void ClearInterruption() { received_signal.store(0, std::memory_order_relaxed); }

bool InterruptionRequested() { return received_signal.load(std::memory_order_relaxed) != 0; }

void CheckInterruption() {
  if (const int signal_number = received_signal.load(std::memory_order_relaxed)) {
    throw Interrupted(signal_number);
  }
}

}  // namespace platform
