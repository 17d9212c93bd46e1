#ifndef INDEXER_TESTING_CHILD_PROCESS_H_
#define INDEXER_TESTING_CHILD_PROCESS_H_

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Where a child process's standard error goes.
enum class ErrorOutput {
  kFile,        // ProcessLaunch::error_file
  kTerminal,    // the other side of a pseudo-terminal that the test reads (ReadTerminal)
  kDescriptor,  // ProcessLaunch::error_descriptor, which the caller opened and keeps
};

// How a program is started in a process of its own.
struct ProcessLaunch {
  std::string program;
  std::vector<std::string> arguments;  // after the program's name
  std::filesystem::path directory;     // its current directory
  // Set in its environment, over what the test's process has.
  std::vector<std::pair<std::string, std::string>> environment;
  std::filesystem::path output_file;  // its stdout, created or truncated
  ErrorOutput error_output = ErrorOutput::kFile;
  std::filesystem::path error_file;  // for kFile, created or truncated
  int error_descriptor = -1;         // for kDescriptor
};

// How a process ended and what it wrote: its exit status, or 128 + the signal that ended it;
// the bytes of its stdout; the bytes of its stderr, from the file or the terminal (empty for a
// descriptor, which the caller reads).
struct ProcessOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A program running in a child process, started by the constructor (which throws
// std::system_error when it cannot start one): the child changes to `directory`, takes the
// environment given and its outputs, and runs the program (exit status 126 when the directory
// cannot be entered, 127 when the program cannot be run). For tests only.
//
// The process is the test's to end: the destructor kills and reaps a child still running, so
// that a test that fails half-way leaves none behind.
class ChildProcess {
 public:
  explicit ChildProcess(const ProcessLaunch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Whether the child has not ended yet (one that has is reaped, and Wait returns at once).
  bool Running();

  void Signal(int signal_number);

  // With ErrorOutput::kTerminal: reads what the child writes to its terminal until it closes
  // it (or nothing comes for a minute); `after_read` sees all that was read so far after each
  // read. Wait reads what is left.
  void ReadTerminal(const std::function<void(const std::string&)>& after_read = {});

  // Waits for the child to end and collects what it wrote.
  ProcessOutcome Wait();

 private:
  ProcessLaunch launch_;
  pid_t pid_ = -1;
  int terminal_ = -1;  // the test's side of the pseudo-terminal, while open
  std::string terminal_text_;
  bool reaped_ = false;
  int status_ = -1;
};

// Starts `launch` and waits for it to end.
ProcessOutcome RunProcess(const ProcessLaunch& launch);

}  // namespace testing_support

#endif  // INDEXER_TESTING_CHILD_PROCESS_H_
