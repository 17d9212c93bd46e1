#ifndef INDEXER_PLATFORM_INTERRUPTION_H_
#define INDEXER_PLATFORM_INTERRUPTION_H_

#include <stdexcept>

namespace platform {

// Ctrl-C (SIGINT) and SIGTERM as a request to stop, for a front end without a window.
//
// InstallInterruptionHandlers() makes such signals set a flag instead of ending the process at
// once. Long operations call CheckInterruption() at points where stopping leaves nothing that
// their way out does not clean up: it throws Interrupted once a signal has come, and the
// exception unwinds the operation, which removes its temporaries and spill files as on any
// error. A second signal is noted like the first, so it never cuts that clean-up short (SIGKILL
// still ends the process at once). Without the handlers the check never throws, so the
// window's commands, which cannot be interrupted, are unaffected.
class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal_number);
  int signal_number() const { return signal_number_; }

 private:
  int signal_number_;
};

void InstallInterruptionHandlers();

// Throws Interrupted when a signal has come since the handlers were installed.
void CheckInterruption();

}  // namespace platform

#endif  // INDEXER_PLATFORM_INTERRUPTION_H_
