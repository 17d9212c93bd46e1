/*
 * Starts a test program in a forked child. Its stdout goes to a file, and its stderr goes to a
 * file, a pseudo-terminal or a descriptor the caller owns; the code then tracks the child and
 * reaps it. The constructor opens every descriptor and builds argv before fork, and afterwards the
 * parent closes its copies. Running and Wait each reap the child at most once and cache the exit
 * status. The destructor uses that cached state to kill only a child that is still running. Wait
 * drains the terminal before blocking in waitpid, and reads the output file only after the child
 * has ended.
 */
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "test_support/temp_directory.h"

namespace testing_support {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int OpenForWriting(const std::filesystem::path& path) {
  // O_CLOEXEC keeps this descriptor out of the exec'd program; the dup2 copies on 1 and 2 do not
  // carry the flag, so only those copies reach it.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) ThrowSystemError(path.c_str());
  return descriptor;
}

// The status of an ended child as a shell gives it.
int ExitStatusOf(int wait_status) {
  // For example, exit(3) gives 3, and a kill by SIGKILL (9) gives 137.
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace

ChildProcess::ChildProcess(const ProcessLaunch& launch) : launch_(launch) {
  const int out = OpenForWriting(launch.output_file);
  int err = -1;
  try {
    switch (launch.error_output) {
      case ErrorOutput::kFile:
        err = OpenForWriting(launch.error_file);
        break;
      case ErrorOutput::kTerminal:
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
        // FD_CLOEXEC keeps the test's side out of the exec'd child.
        terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal_ < 0 || ::fcntl(terminal_, F_SETFD, FD_CLOEXEC) != 0 ||
            ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) {
          ThrowSystemError("pseudo-terminal");
        }
        // This is the child's side, which the child puts on its stderr.
        err = ::open(::ptsname(terminal_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (err < 0) ThrowSystemError("pseudo-terminal");
        break;
      case ErrorOutput::kDescriptor:
        err = launch.error_descriptor;
        break;
    }
  } catch (...) {
    ::close(out);
    // Nothing more needs closing: err is set only once its open has succeeded, and a constructor
    // that throws runs no destructor.
    if (terminal_ >= 0) ::close(terminal_);
    throw;
  }

  // Everything the child needs is made before it is started.
  std::vector<char*> argv;
  // argv points into launch_'s own strings and is built before fork, so the child does not have to
  // build it.
  argv.push_back(launch_.program.data());
  for (std::string& argument : launch_.arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // _exit ends the child without running the test process's exit handlers or flushing its
    // buffers.
    if (::chdir(launch_.directory.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : launch_.environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(launch_.program.c_str(), argv.data());
    ::_exit(127);
  }
  // Saved now, because the close calls below may overwrite errno.
  const int fork_error = errno;
  ::close(out);
  // The parent closes its copies so that only the child holds the writing ends, which lets
  // ReadTerminal see the end once the child has closed its side. A caller's descriptor stays open.
  if (launch.error_output != ErrorOutput::kDescriptor) ::close(err);
  if (pid_ < 0) {
    errno = fork_error;
    ThrowSystemError("fork");
  }
}

ChildProcess::~ChildProcess() {
  if (terminal_ >= 0) ::close(terminal_);
  // Running reaps a child that has already ended, so only one still alive is killed and then
  // waited for.
  if (pid_ > 0 && Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::Running() {
  if (reaped_) return false;
  int status = 0;
  // WNOHANG returns at once, and any result other than the child's pid counts as still running.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // The status is kept because a reaped child cannot be waited for again.
  reaped_ = true;
  status_ = ExitStatusOf(status);
  return false;
}

void ChildProcess::Signal(int signal_number) { ::kill(pid_, signal_number); }

void ChildProcess::ReadTerminal(const std::function<void(const std::string&)>& after_read) {
  if (terminal_ < 0) return;
  char buffer[4096];
  for (;;) {
    pollfd ready{terminal_, POLLIN, 0};
    // Stops after a minute with nothing to read, or on a poll error.
    if (::poll(&ready, 1, 60000) <= 0) break;
    const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
    // Stops when the child's side is closed or a read fails.
    if (got <= 0) break;
    terminal_text_.append(buffer, static_cast<std::size_t>(got));
    if (after_read) after_read(terminal_text_);
  }
  ::close(terminal_);
  // Marked closed so that a later call, such as the one from Wait, returns at once.
  terminal_ = -1;
}

ProcessOutcome ChildProcess::Wait() {
  // Reads first because a child blocked writing to a full terminal would never end, and waitpid
  // would then wait forever.
  ReadTerminal();
  if (!reaped_) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    status_ = ExitStatusOf(status);
  }
  ProcessOutcome outcome;
  outcome.status = status_;
  // Read only after the child has ended, so the file holds everything the child wrote.
  outcome.out = ReadBytes(launch_.output_file.string());
  switch (launch_.error_output) {
    case ErrorOutput::kFile:
      outcome.err = ReadBytes(launch_.error_file.string());
      break;
    case ErrorOutput::kTerminal:
      outcome.err = terminal_text_;
      break;
    case ErrorOutput::kDescriptor:
      break;
  }
  return outcome;
}

// The temporary is destroyed after Wait has reaped the child, so its destructor kills nothing.
ProcessOutcome RunProcess(const ProcessLaunch& launch) { return ChildProcess(launch).Wait(); }

}  // namespace testing_support
