#ifndef INDEXER_UI_PROGRESS_METER_H_
#define INDEXER_UI_PROGRESS_METER_H_

#include <chrono>
#include <cstdint>
#include <optional>

namespace ui {

// How far the work behind a progress window has come and how fast it goes, from the amounts it
// reports (UserInterface::SetProgressAmount: bytes done of a total, a new stage starting again
// lower). Every front end that shows the amount reads it from here, so that the command line's
// progress line and the window's progress bar tell the same rate and time left.
//
// The rate is measured since the amount last went down (a new stage) or since the first amount;
// it is known once 0.2 seconds have passed and some bytes were done since then. The time left is
// what remains of the total at that rate. A total below the amount done reads as the amount done.
class ProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;

  struct Reading {
    std::uint64_t done = 0;
    std::uint64_t total = 0;  // at least `done`
    std::optional<double> bytes_per_second;
    std::optional<double> seconds_left;  // when the rate is known and something remains
  };

  // Forgets every amount (a new progress window).
  void Reset() { amount_.reset(); }
  void Set(std::uint64_t done, std::uint64_t total, Clock::time_point now = Clock::now());
  // Nothing before the first amount.
  std::optional<Reading> Read(Clock::time_point now = Clock::now()) const;

 private:
  struct Amount {
    std::uint64_t done;
    std::uint64_t total;
  };
  std::optional<Amount> amount_;
  std::uint64_t origin_done_ = 0;
  Clock::time_point origin_;
};

// The unit a byte amount is shown in: MiB with one decimal from a MiB on, else whole KiB.
struct ByteUnit {
  double bytes;
  const char* name;
  int decimals;
};
ByteUnit ByteUnitFor(std::uint64_t total);

}  // namespace ui

#endif  // INDEXER_UI_PROGRESS_METER_H_
