#include "shell/source_scans.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "building/dictionary_scanner.h"
#include "testing/command_fixture.h"

namespace shell {
namespace {

using testing_support::CommandFixture;
using testing_support::ReadBytes;

// Source files of different sizes, one empty and one missing, scanned on three workers: the
// budget decides how many are in flight (all that the workers take, or one at a time), the
// outcomes come back in the order of the tasks, and the partial files are those of one scan
// after another on the calling thread.
TEST(SourceScansTest, TheBudgetDecidesHowManyFilesAreInFlightAndOutcomesComeInOrder) {
  CommandFixture fixture;
  const std::vector<std::string> texts = {std::string(300, 'x') + " apple pie\r\n", "",
                                          "kiwi and apple\r\nlime\r\n", "?missing",
                                          "one two three four five six seven eight nine ten\r\n"};
  std::string big;
  for (int line = 0; line < 20000; ++line) big += "word" + std::to_string(line % 997) + " x\r\n";
  std::vector<std::string> all_texts = texts;
  all_texts.insert(all_texts.begin() + 1, big);

  const auto tasks_in = [&](const std::string& folder) {
    std::vector<SourceScanTask> tasks;
    for (std::size_t i = 0; i < all_texts.size(); ++i) {
      const std::string name = "SRC" + std::to_string(i) + ".TXT";
      if (all_texts[i] != "?missing") fixture.WriteFile("src/" + name, all_texts[i]);
      tasks.push_back(SourceScanTask{fixture.Folder("src") + name, static_cast<std::int16_t>(i),
                                     fixture.Folder(folder) + "IDX_TEST.00" + std::to_string(i),
                                     all_texts[i].size()});
    }
    return tasks;
  };

  const struct {
    const char* folder;
    ScanOptions options;
    // The first events: "s" a scan started, "d" its outcome told, with the task's number.
    std::vector<std::string> first_events;
  } cases[] = {
      {"one", {1, 0}, {"s0", "d0", "s1", "d1"}},
      {"roomy", {3, std::uint64_t{1} << 40}, {"s0", "s1", "s2"}},
      {"tight", {3, 1}, {"s0", "d0", "s1", "d1", "s2", "d2"}},
  };
  std::vector<std::string> reference;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::vector<SourceScanTask> tasks = tasks_in(c.folder);
    std::vector<std::string> events;
    std::vector<SourceScan> outcomes;
    RunSourceScans(
        fixture.document, building::LineRule::kGeneric, c.options, tasks,
        [&](const SourceScanTask& task) { events.push_back("s" + std::to_string(task.file_id)); },
        [&](const SourceScanTask& task, const SourceScan& scan) {
          events.push_back("d" + std::to_string(task.file_id));
          ASSERT_EQ(static_cast<std::size_t>(task.file_id), outcomes.size());
          outcomes.push_back(scan);
        });
    ASSERT_EQ(outcomes.size(), tasks.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + c.first_events.size()),
              c.first_events);
    std::vector<std::string> partial_files;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const bool words = !all_texts[i].empty() && all_texts[i] != "?missing";
      EXPECT_EQ(outcomes[i].wrote_partial_file, words) << i;
      EXPECT_EQ(outcomes[i].open_error, all_texts[i] == "?missing" ? ENOENT : 0) << i;
      const std::filesystem::path partial =
          fixture.temp.path() / c.folder / ("IDX_TEST.00" + std::to_string(i));
      EXPECT_EQ(std::filesystem::exists(partial), words) << i;
      partial_files.push_back(ReadBytes(partial.string()));
    }
    if (reference.empty()) {
      reference = partial_files;
    } else {
      EXPECT_EQ(partial_files, reference);
    }
    EXPECT_TRUE(fixture.document.index().IsEmpty());
    EXPECT_TRUE(fixture.document.CanClose());
  }
}

}  // namespace
}  // namespace shell
