/*
 * Keeps the latest amount and the point the rate is measured from; Read derives the rate and time
 * left from them on demand, and ByteUnitFor picks the display unit.
 */
#include "ui/progress_meter.h"

#include <algorithm>

namespace ui {

void ProgressMeter::Set(std::uint64_t done, std::uint64_t total, Clock::time_point now) {
  // A drop in done starts a new stage: 20 MiB followed by 5 MiB measures the rate from 5 MiB at
  // that moment.
  if (!amount_ || done < amount_->done) {
    origin_ = now;
    origin_done_ = done;
  }
  amount_ = Amount{done, total};
}

std::optional<ProgressMeter::Reading> ProgressMeter::Read(Clock::time_point now) const {
  if (!amount_) return std::nullopt;
  Reading reading;
  reading.done = amount_->done;
  reading.total = std::max(amount_->done, amount_->total);
  const double seconds = std::chrono::duration<double>(now - origin_).count();
  // Requiring done above the origin also keeps the rate above zero before the remainder is divided
  // by it.
  if (seconds >= 0.2 && reading.done > origin_done_) {
    const double rate = static_cast<double>(reading.done - origin_done_) / seconds;
    reading.bytes_per_second = rate;
    if (reading.total > reading.done) {
      reading.seconds_left = static_cast<double>(reading.total - reading.done) / rate;
    }
  }
  return reading;
}

ByteUnit ByteUnitFor(std::uint64_t total) {
  if (total >= (std::uint64_t{1} << 20)) return {1024.0 * 1024.0, "MiB", 1};
  return {1024.0, "KiB", 0};
}

}  // namespace ui
