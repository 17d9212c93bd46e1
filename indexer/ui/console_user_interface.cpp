/*
 * Writes messages and one in-place progress line to a stdio stream for the command-line front end.
 * Showing a message, running a dialog and destroying the interface first erase the progress line;
 * a message or a dialog then redraws it, so no output lands in the middle of that line.
 * SetProgressText and SetProgressAmount fill the progress state: the texts by control id, the
 * meter, and which control's text the line shows. DrawProgress puts the amount in front of that
 * text, cuts the result to the width and rewrites the line only when it changed. Modal dialogs are
 * run through the dialog scripts.
 */
#include "ui/console_user_interface.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/shift_jis.h"
#include "ui/dialog.h"
#include "ui/progress_window.h"

namespace ui {

ConsoleUserInterface::ConsoleUserInterface() : ConsoleUserInterface(Options()) {}

ConsoleUserInterface::ConsoleUserInterface(Options options) : options_(options) {
  // A given terminal option overrides isatty, so a caller can force the line on for a non-terminal
  // stream or off for a terminal.
  bool terminal =
      options_.terminal.has_value() ? *options_.terminal : ::isatty(::fileno(options_.stream)) == 1;
  // When this is false the progress texts and meter are still kept, but DrawProgress writes
  // nothing.
  show_progress_ = terminal && !options_.quiet;
}

// Leaves no half-drawn progress line after the last output.
ConsoleUserInterface::~ConsoleUserInterface() { EraseProgress(); }

std::string ConsoleUserInterface::Encode(std::string_view text) const {
  // Texts arrive as code page 932 bytes; only UTF-8 output converts them.
  return options_.encoding == Encoding::kUtf8 ? platform::Cp932ToUtf8(text) : std::string(text);
}

int ConsoleUserInterface::Width() const {
  // A given width wins. When ioctl fails, as on a stream that is not a terminal, or reports 0
  // columns, the width is 80.
  if (options_.width) return *options_.width;
  winsize size{};
  if (::ioctl(::fileno(options_.stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

void ConsoleUserInterface::ShowMessage(std::string_view text, MessageIcon icon) {
  EraseProgress();
  std::string line(text);
  // A line break would split the one-line message and leave the progress line, which is redrawn
  // from a bare carriage return, on the wrong row.
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::string out = icon == MessageIcon::kWarning ? "warning: " : "";
  out += Encode(line);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), options_.stream);
  std::fflush(options_.stream);
  DrawProgress();
}

void ConsoleUserInterface::CreateProgressWindow() {
  // A second create while a window exists keeps its texts and meter.
  if (progress_exists_) return;
  progress_exists_ = true;
  progress_texts_.clear();
  meter_.Reset();
  // Until a stage text arrives, the line shows the source file text.
  progress_line_control_ = progress_window::kSourceFile;
}

void ConsoleUserInterface::SetProgressText(int control_id, std::string_view text) {
  if (!progress_exists_) return;
  progress_texts_[control_id] = std::string(text);
  // Only these two controls choose the shown text; texts of other controls are stored but never
  // drawn.
  if (control_id == progress_window::kSourceFile || control_id == progress_window::kStage) {
    progress_line_control_ = control_id;
  }
  DrawProgress();
}

void ConsoleUserInterface::SetProgressAmount(std::uint64_t done, std::uint64_t total) {
  if (!progress_exists_) return;
  meter_.Set(done, total);
  DrawProgress();
}

std::string ConsoleUserInterface::AmountText() const {
  const std::optional<ProgressMeter::Reading> reading = meter_.Read();
  if (!reading) return {};
  const ByteUnit unit = ByteUnitFor(reading->total);
  char text[128];
  // Each snprintf appends at the current length, so the rate and the time left appear only when
  // the meter has them.
  int length = std::snprintf(text, sizeof text, "[%.*f/%.*f %s", unit.decimals,
                             static_cast<double>(reading->done) / unit.bytes, unit.decimals,
                             static_cast<double>(reading->total) / unit.bytes, unit.name);
  if (reading->bytes_per_second) {
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                            " %.1f %s/s", *reading->bytes_per_second / unit.bytes, unit.name);
  }
  if (reading->seconds_left) {
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                            " %.0f s left", *reading->seconds_left + 0.5);
  }
  // The closing bracket and space separate the amount from the file or stage text that follows.
  std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "] ");
  return text;
}

void ConsoleUserInterface::DestroyProgressWindow() {
  EraseProgress();
  progress_exists_ = false;
}

void ConsoleUserInterface::DrawProgress() {
  if (!show_progress_ || !progress_exists_) return;
  auto found = progress_texts_.find(progress_line_control_);
  if (found == progress_texts_.end()) return;
  // One byte of code page 932 is one column (half-width), a double-byte character two: the
  // byte count is the width on the terminal. The last column stays free so that the line never
  // wraps.
  const std::string with_amount = AmountText() + found->second;
  std::string_view text = with_amount;
  // An 80-column terminal gives 79 columns; the clamp keeps at least one column when the width is
  // 0 or negative.
  std::size_t columns = static_cast<std::size_t>(std::max(Width() - 1, 1));
  std::size_t keep = 0;
  while (keep < text.size()) {
    // The cut is made at whole characters, so a double-byte character is never split: with 79
    // columns, a two-byte character starting at byte 78 is dropped.
    std::size_t length = platform::CharacterLengthAt(text, keep);
    if (keep + length > columns) break;
    keep += length;
  }
  std::string line;
  for (char c : text.substr(0, keep)) {
    // Control bytes would move the cursor, so each becomes a space; this happens after the cut and
    // leaves the width unchanged.
    line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  if (progress_drawn_ && line == drawn_line_) return;  // unchanged: no flicker
  // The carriage return goes back to column 0, and ESC [K clears whatever a longer earlier line
  // left behind.
  std::string out = "\r";
  out += Encode(line);
  out += "\x1b[K";
  std::fwrite(out.data(), 1, out.size(), options_.stream);
  std::fflush(options_.stream);
  progress_drawn_ = true;
  drawn_line_ = std::move(line);
}

void ConsoleUserInterface::EraseProgress() {
  // Nothing is written unless a line is on screen, so repeated erases cost nothing.
  if (!progress_drawn_) return;
  std::fputs("\r\x1b[K", options_.stream);
  std::fflush(options_.stream);
  progress_drawn_ = false;
}

DialogResult ConsoleUserInterface::RunModal(Dialog& dialog) {
  EraseProgress();
  // The line is erased while the script runs and redrawn after it.
  DialogResult result = scripts_.Run(dialog, *this);
  DrawProgress();
  return result;
}

}  // namespace ui
