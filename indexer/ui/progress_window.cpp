/*
 * Gives the progress window's fixed texts, converted to code page 932 through the cache of
 * Cp932Text, and formats the amount line from a meter reading, with one unit for done, total and
 * rate.
 */
#include "ui/progress_window.h"

#include <cstdio>

#include "ui/ui_text.h"

namespace ui::progress_window {

const std::string& Caption() { return Cp932Text("処理中"); }

const std::string& SourceFileLabel() { return Cp932Text("処理中のファイル"); }

const std::string& IndexFileLabel() { return Cp932Text("作成するインデックスファイル"); }

const std::string& FinishedText() { return Cp932Text("作業終了"); }

const std::string& ConsolidationStageText() {
  return Cp932Text("現在アルファベットごとにインデックスをまとめています(^_^;)まだまだかかります");
}

const std::string& StopText() { return Cp932Text("中止"); }

std::string AmountText(const ProgressMeter::Reading& reading) {
  // The unit follows the total, so done and total share it: 12 MiB of 57 MiB reads 12.0 / 57.0.
  const ByteUnit unit = ByteUnitFor(reading.total);
  char number[64];
  std::snprintf(number, sizeof number, "%.*f / %.*f %s", unit.decimals,
                static_cast<double>(reading.done) / unit.bytes, unit.decimals,
                static_cast<double>(reading.total) / unit.bytes, unit.name);
  std::string text = number;
  // A full-width space separates the parts.
  const std::string gap = Cp932Text("　");
  if (reading.bytes_per_second) {
    // The rate always gets one decimal, in KiB as well.
    std::snprintf(number, sizeof number, "%.1f %s", *reading.bytes_per_second / unit.bytes,
                  unit.name);
    text += gap + number + Cp932Text("/秒");
  }
  if (reading.seconds_left) {
    // Rounded to the nearest second before the branch: 59.6 s becomes 60 and reads 1 分 0 秒.
    const long long seconds = static_cast<long long>(*reading.seconds_left + 0.5);
    text += gap + Cp932Text("残り ");
    if (seconds < 60) {
      text += std::to_string(seconds) + Cp932Text(" 秒");
    } else if (seconds < 3600) {
      text += std::to_string(seconds / 60) + Cp932Text(" 分 ") + std::to_string(seconds % 60) +
              Cp932Text(" 秒");
    } else {
      // From an hour on the seconds are dropped: 3900 s reads 1 時間 5 分.
      text += std::to_string(seconds / 3600) + Cp932Text(" 時間 ") +
              std::to_string(seconds % 3600 / 60) + Cp932Text(" 分");
    }
  }
  return text;
}

std::string InitialText(int control_id) {
  switch (control_id) {
    case kStopButton:
      return StopText();
    case kSourceFile:
    case kIndexFile:
      return "Static";
    case kStage:
      return Cp932Text(
          "現在インデックスファイル(ver.0.04)を作成しています。"
          "時間がかかりますので一休みしてください(^_^;)");
    default:
      return std::string();
  }
}

}  // namespace ui::progress_window
