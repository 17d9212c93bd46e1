#ifndef INDEXER_TESTING_COMMAND_FIXTURE_H_
#define INDEXER_TESTING_COMMAND_FIXTURE_H_

// What the end-to-end tests of the commands run against: the temporary folder and recorded
// profile of ProfileFixture, the recording user interface (also the message pump), a document
// and the commands' context. For tests only.

#include <string>

#include "building/feng_dic_values.h"
#include "platform/message_pump.h"
#include "shell/command_context.h"
#include "shell/document.h"
#include "shell/english_japanese_build.h"
#include "testing/profile_fixture.h"
#include "ui/recording_user_interface.h"

namespace testing_support {

class CommandFixture : public ProfileFixture {
 public:
  CommandFixture()
      : document(profiles.Application(), ui), context(document, profiles, ui), pump_(&ui) {}

  // Confirms the English-Japanese build's dialog with the general files `general` in the
  // dictionary directory `dic` and the index directory `idx` (program paths), and runs the build;
  // true when it finished.
  bool BuildGeneralFiles(const std::string& dic, const std::string& idx, std::string general) {
    building::FengDicValues values;
    values.m_directory = dic;
    values.m_indexDir = idx;
    values.m_fileNames = std::move(general);
    values.Save(app());
    return shell::BuildEnglishJapanese(context, values).finished;
  }

  ui::RecordingUserInterface ui;
  shell::CIndexerDoc document;
  shell::CommandContext context;

 private:
  platform::ScopedMessagePump pump_;
};

}  // namespace testing_support

#endif  // INDEXER_TESTING_COMMAND_FIXTURE_H_
