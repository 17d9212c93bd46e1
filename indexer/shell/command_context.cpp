/*
 * Supplies the default file listing, which turns running out of memory into no listing, and the
 * beep-and-message report a command gives when a listing fails.
 */
#include "shell/command_context.h"

#include <new>

#include "platform/directory_listing.h"
#include "ui/ui_text.h"

namespace shell {

std::optional<platform::FileListing> ListMatchingFiles(std::string_view pattern) {
  try {
    return platform::ListFilesReportingErrors(pattern, platform::ReadOnlyFiles::kIncluded);
  } catch (const std::bad_alloc&) {
    // Only an allocation failure ends up here; any other exception passes to the caller.
    return std::nullopt;
  }
}

CommandContext::CommandContext(CIndexerDoc& document, platform::Profiles& profiles,
                               ui::UserInterface& ui)
    : document_(document), profiles_(profiles), ui_(ui) {}

void CommandContext::ReportListingFailure() {
  ui_.Beep();
  ui_.ShowMessage(ui::Cp932Text("失敗しました(/_;)"));
}

}  // namespace shell
