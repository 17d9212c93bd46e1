/*
 * Builds the two phases of the English-Japanese build from the saved values and hands them, with
 * m_directory and m_indexDir, to RunBuild.
 */
#include "shell/english_japanese_build.h"

namespace shell {

std::vector<BuildPhase> EnglishJapanesePhases(const building::FengDicValues& values) {
  // m_fileNames is listed first even when empty, so this phase always has at least one pattern;
  // the other names follow only when set.
  BuildPhase dictionaries{{values.m_directory + values.m_fileNames},
                          building::LineRule::kEnglishJapanese};
  for (const std::string* names :
       {&values.m_tech, &values.m_proper, &values.m_ryaku, &values.m_hoi}) {
    if (!names->empty()) dictionaries.patterns.push_back(values.m_directory + *names);
  }
  BuildPhase bilingual{{}, building::LineRule::kBilingual};
  if (!values.m_biling.empty()) bilingual.patterns.push_back(values.m_directory + values.m_biling);
  return {dictionaries, bilingual};
}

BuildReport BuildEnglishJapanese(CommandContext& context, const building::FengDicValues& values) {
  return RunBuild(context, values.m_directory, values.m_indexDir, EnglishJapanesePhases(values));
}

}  // namespace shell
