/*
 * One-phase builds: both entry points hand RunBuild the source directory, the index directory and
 * a single file pattern made of directory plus file name. The two differ only in the line rule the
 * phase scans with.
 */
#include "shell/single_phase_build.h"

#include "shell/build_loop.h"

namespace shell {
namespace {

BuildReport BuildOnePhase(CommandContext& context, const building::JapEngValues& values,
                          building::LineRule rule) {
  return RunBuild(context, values.m_dirName, values.m_indexDir,
                  {BuildPhase{{values.m_dirName + values.m_fileName}, rule}});
}

}  // namespace

BuildReport BuildJapaneseEnglish(CommandContext& context, const building::JapEngValues& values) {
  return BuildOnePhase(context, values, building::LineRule::kJapaneseEnglish);
}

BuildReport BuildGeneric(CommandContext& context, const building::JapEngValues& values) {
  return BuildOnePhase(context, values, building::LineRule::kGeneric);
}

}  // namespace shell
