/*
 * Traces the meter through a stage, a restart and an overshoot at fixed times, checks the switch
 * from KiB to MiB at exactly 1 << 20 bytes, and checks the Japanese amount text built from
 * hand-made readings.
 */
#include "ui/progress_meter.h"

#include <gtest/gtest.h>

#include "testing/sjis.h"
#include "ui/progress_window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(ProgressMeterTest, RateAndTimeLeftFromTheAmountsSinceTheStageBegan) {
  ProgressMeter meter;
  const ProgressMeter::Clock::time_point start{};
  EXPECT_FALSE(meter.Read(start).has_value());

  meter.Set(0, 100 << 20, start);
  // Too early for a rate.
  meter.Set(1 << 20, 100 << 20, start + 100ms);
  // Only 100 ms have passed since the first amount, below the 0.2 s a rate needs.
  std::optional<ProgressMeter::Reading> reading = meter.Read(start + 100ms);
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->done, 1u << 20);
  EXPECT_FALSE(reading->bytes_per_second.has_value());
  EXPECT_FALSE(reading->seconds_left.has_value());

  // 20 MiB in 2 s: 10 MiB/s, 80 MiB left take 8 s.
  meter.Set(20 << 20, 100 << 20, start + 2s);
  reading = meter.Read(start + 2s);
  ASSERT_TRUE(reading->bytes_per_second.has_value());
  EXPECT_DOUBLE_EQ(*reading->bytes_per_second, 10.0 * (1 << 20));
  EXPECT_DOUBLE_EQ(*reading->seconds_left, 8.0);

  // A new stage starts lower: the rate is measured from there.
  meter.Set(5 << 20, 50 << 20, start + 10s);
  reading = meter.Read(start + 10s);
  EXPECT_FALSE(reading->bytes_per_second.has_value());
  // One second after the restart, 5 MiB more: 5 MiB/s, and the 40 MiB left take 8 s.
  meter.Set(10 << 20, 50 << 20, start + 11s);
  reading = meter.Read(start + 11s);
  EXPECT_DOUBLE_EQ(*reading->bytes_per_second, 5.0 * (1 << 20));
  EXPECT_DOUBLE_EQ(*reading->seconds_left, 8.0);

  // Done: no time left; a total below the amount done reads as done.
  meter.Set(60 << 20, 50 << 20, start + 12s);
  reading = meter.Read(start + 12s);
  // The total reads as the larger of 60 and 50 MiB, so nothing remains.
  EXPECT_EQ(reading->total, 60u << 20);
  EXPECT_FALSE(reading->seconds_left.has_value());

  meter.Reset();
  EXPECT_FALSE(meter.Read(start + 13s).has_value());
}

TEST(ProgressMeterTest, AmountsBelowAMebibyteAreShownInKibibytes) {
  // 1023 << 10 is one KiB short of 1 << 20.
  EXPECT_STREQ(ByteUnitFor(1023 << 10).name, "KiB");
  EXPECT_EQ(ByteUnitFor(1023 << 10).decimals, 0);
  EXPECT_STREQ(ByteUnitFor(1 << 20).name, "MiB");
  EXPECT_EQ(ByteUnitFor(1 << 20).decimals, 1);
}

// The window shows the same reading in Japanese.
TEST(ProgressMeterTest, TheWindowsAmountText) {
  using testing_support::Sjis;
  ProgressMeter::Reading reading;
  reading.done = 12 << 20;
  reading.total = 57 << 20;
  // 57 MiB is past a mebibyte, so one decimal; with no rate or time yet only the amount shows.
  EXPECT_EQ(progress_window::AmountText(reading), "12.0 / 57.0 MiB");
  reading.bytes_per_second = 23.4 * (1 << 20);
  // 2.2 s rounds to 2.
  reading.seconds_left = 2.2;
  EXPECT_EQ(progress_window::AmountText(reading), Sjis("12.0 / 57.0 MiB　23.4 MiB/秒　残り 2 秒"));
  // 200 s is 3 minutes and 20 seconds.
  reading.seconds_left = 200;
  EXPECT_EQ(progress_window::AmountText(reading),
            Sjis("12.0 / 57.0 MiB　23.4 MiB/秒　残り 3 分 20 秒"));
  // 3900 s is one hour and 300 s, that is 5 minutes; the leftover seconds are not shown.
  reading.seconds_left = 3900;
  EXPECT_EQ(progress_window::AmountText(reading),
            Sjis("12.0 / 57.0 MiB　23.4 MiB/秒　残り 1 時間 5 分"));
  ProgressMeter::Reading small;
  small.done = 3 << 10;
  small.total = 10 << 10;
  // A 10 KiB total stays below a MiB, so whole KiB.
  EXPECT_EQ(progress_window::AmountText(small), "3 / 10 KiB");
}

}  // namespace
}  // namespace ui
