#include "shell/single_phase_build.h"

#include "shell/build_loop.h"

namespace shell {
namespace {

BuildReport BuildOnePhase(CommandContext& context, const building::JapEngValues& values,
                          BuildPhase::Scanner scan) {
  return RunBuild(context, values.m_dirName, values.m_indexDir,
                  {BuildPhase{{values.m_dirName + values.m_fileName}, scan}});
}

}  // namespace

BuildReport BuildJapaneseEnglish(CommandContext& context, const building::JapEngValues& values) {
  return BuildOnePhase(context, values, &CIndexerDoc::ScanJapaneseEnglishFile);
}

BuildReport BuildGeneric(CommandContext& context, const building::JapEngValues& values) {
  return BuildOnePhase(context, values, &CIndexerDoc::ScanGenericFile);
}

}  // namespace shell
