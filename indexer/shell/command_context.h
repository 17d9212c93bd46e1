#ifndef INDEXER_SHELL_COMMAND_CONTEXT_H_
#define INDEXER_SHELL_COMMAND_CONTEXT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_listing.h"
#include "platform/profiles.h"
#include "shell/document.h"
#include "ui/user_interface.h"

namespace shell {

// Lists the names (without directory) of the ordinary and read-only files that match a pattern
// (a directory prefix and a name with wildcards), in the platform's listing order, with what
// kept the directory from being read (platform::FileListing); nothing when the listing cannot
// be made at all.
using FileLister = std::function<std::optional<platform::FileListing>(std::string_view pattern)>;

// The platform's listing (platform/directory_listing.h). A directory that does not exist or
// cannot be read lists no file, and says so; the listing fails only when it cannot be held in
// memory.
std::optional<platform::FileListing> ListMatchingFiles(std::string_view pattern);

// What the menu commands work with, apart from any window: the document, the profiles, the
// user-interface port (message boxes, beep, progress window, message pump) and the view's busy
// flag m_busy. The commands themselves are procedures on it, in this folder beside it: the
// builds (build_loop.h), the merge, word-list and dump commands and the test search, one file
// each; every front end runs them, so a command lives in one place. A command that runs while
// another is under way (m_busy is 1) does nothing, as a disabled menu command; the commands that
// the flag guards set it while they work and clear it on every way out.
class CommandContext {
 public:
  CommandContext(CIndexerDoc& document, platform::Profiles& profiles, ui::UserInterface& ui);
  CommandContext(const CommandContext&) = delete;
  CommandContext& operator=(const CommandContext&) = delete;

  CIndexerDoc& document() { return document_; }
  platform::Profiles& profiles() { return profiles_; }
  platform::Profile& application_profile() { return profiles_.Application(); }
  ui::UserInterface& ui() { return ui_; }

  // The enable rule of every program command: not while a command runs.
  bool IsCommandEnabled() const { return m_busy == 0; }
  int busy() const { return m_busy; }
  int& busy_flag() { return m_busy; }

  // The directory listing the commands use; ListMatchingFiles unless replaced.
  void SetFileLister(FileLister lister) { lister_ = std::move(lister); }
  std::optional<platform::FileListing> ListFiles(std::string_view pattern) const {
    return lister_(pattern);
  }

  // How many threads a build and a merge may keep busy: the source files scanned at once and the
  // letter buckets built at once (source_scans.h, store/consolidation.h). 1, the default, does
  // all the work on the calling thread; the window (CIndexerApp) sets the number of processors,
  // indexer-cli that or --jobs N. The outputs are the same, byte for byte, whatever the number.
  void SetJobs(int jobs) { jobs_ = jobs < 1 ? 1 : jobs; }
  int jobs() const { return jobs_; }

  // A listing that cannot be made ends a command with the standard beep and "失敗しました(/_;)".
  void ReportListingFailure();

 private:
  CIndexerDoc& document_;
  platform::Profiles& profiles_;
  ui::UserInterface& ui_;
  FileLister lister_ = ListMatchingFiles;
  int jobs_ = 1;
  int m_busy = 0;
};

// The progress window of the builds, from Create until Destroy or the end of the object's
// lifetime, so that it is gone on every way out of a build.
class ScopedProgressWindow {
 public:
  explicit ScopedProgressWindow(ui::UserInterface& ui) : ui_(ui) {}
  ~ScopedProgressWindow() { Destroy(); }
  ScopedProgressWindow(const ScopedProgressWindow&) = delete;
  ScopedProgressWindow& operator=(const ScopedProgressWindow&) = delete;

  void Create() {
    if (!shown_) ui_.CreateProgressWindow();
    shown_ = true;
  }
  void SetText(int control_id, std::string_view text) {
    if (shown_) ui_.SetProgressText(control_id, text);
  }
  void SetAmount(std::uint64_t done, std::uint64_t total) {
    if (shown_) ui_.SetProgressAmount(done, total);
  }
  void Destroy() {
    if (shown_) ui_.DestroyProgressWindow();
    shown_ = false;
  }

 private:
  ui::UserInterface& ui_;
  bool shown_ = false;
};

}  // namespace shell

#endif  // INDEXER_SHELL_COMMAND_CONTEXT_H_
