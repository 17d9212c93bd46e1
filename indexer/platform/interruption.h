#ifndef INDEXER_PLATFORM_INTERRUPTION_H_
#define INDEXER_PLATFORM_INTERRUPTION_H_

#include <stdexcept>

namespace platform {

// A request to stop the running command: Ctrl-C (SIGINT) or SIGTERM for the command-line front
// end, the progress window's "中止" button (or closing the main window) for the desktop one.
//
// InstallInterruptionHandlers() makes such signals set a flag instead of ending the process at
// once. RequestInterruption() sets the same flag from the program itself, as if Ctrl-C had come.
// Long operations call CheckInterruption() at points where stopping leaves nothing that their
// way out does not clean up: it throws Interrupted once the flag is set, and the exception
// unwinds the operation, which removes its temporaries and spill files as on any error. A second
// signal is noted like the first, so it never cuts that clean-up short (SIGKILL still ends the
// process at once). Without a signal or a request the check never throws. A front end that runs
// more than one command in a process clears the flag (ClearInterruption) once the interrupted
// command has ended.
class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal_number);
  int signal_number() const { return signal_number_; }

 private:
  int signal_number_;
};

void InstallInterruptionHandlers();

// Asks the running command to stop at its next check, exactly as Ctrl-C does (SIGINT). Safe
// from any thread.
void RequestInterruption();

// Forgets a request or a signal that has come, so that the next command runs to its end.
void ClearInterruption();

// Whether a request or a signal has come and not been cleared.
bool InterruptionRequested();

// Throws Interrupted when a signal or a request has come (and has not been cleared).
void CheckInterruption();

}  // namespace platform

#endif  // INDEXER_PLATFORM_INTERRUPTION_H_
