#ifndef INDEXER_UI_PROGRESS_WINDOW_H_
#define INDEXER_UI_PROGRESS_WINDOW_H_

#include <string>

#include "ui/progress_meter.h"

namespace ui {

// The progress window that the builds show (dialog template 104): its caption, its controls and
// the texts the template gives them, for the user interfaces that draw it.
namespace progress_window {

inline constexpr int kTemplateId = 104;
// The source file being scanned.
inline constexpr int kSourceFile = 107;
// The partial index file being written.
inline constexpr int kIndexFile = 108;
// What the build is doing.
inline constexpr int kStage = 123;
// How far the build has come, over the bytes of the source files and then of the partial index
// files (UserInterface::SetProgressAmount): a bar, and the amount with the rate and the time
// left as text.
inline constexpr int kAmountBar = 160;
inline constexpr int kAmountText = 161;
// "中止": stops the build at its next safe point, as Ctrl-C stops indexer-cli.
inline constexpr int kStopButton = 2;

// "処理中"
const std::string& Caption();
// The fixed labels of 107 and 108: "処理中のファイル", "作成するインデックスファイル".
const std::string& SourceFileLabel();
const std::string& IndexFileLabel();
// What a build shows once every source file is scanned: "作業終了" in 107 and 108, and in 123
// "現在アルファベットごとにインデックスをまとめています(^_^;)まだまだかかります" while it
// consolidates.
const std::string& FinishedText();
const std::string& ConsolidationStageText();
// "中止"
const std::string& StopText();
// What control kAmountText shows for a reading of the progress meter (progress_meter.h): the
// amount, then the rate and the time left once they are known, as
// "12.0 / 57.0 MiB  23.4 MiB/秒  残り 2 秒" (whole KiB below a MiB; the time left in seconds
// below a minute, then "3 分 20 秒", from an hour on "1 時間 5 分").
std::string AmountText(const ProgressMeter::Reading& reading);
// The text a control shows when the window is created: "Static" for 107 and 108, the stage
// text of the template for 123, "中止" for the stop button, empty for any other id.
std::string InitialText(int control_id);

}  // namespace progress_window
}  // namespace ui

#endif  // INDEXER_UI_PROGRESS_WINDOW_H_
