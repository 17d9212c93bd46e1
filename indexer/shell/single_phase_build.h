#ifndef INDEXER_SHELL_SINGLE_PHASE_BUILD_H_
#define INDEXER_SHELL_SINGLE_PHASE_BUILD_H_

#include "building/jap_eng_values.h"
#include "shell/build_loop.h"
#include "shell/command_context.h"

namespace shell {

// The Japanese-English and generic builds, run with the file selection confirmed (and saved):
// one phase (build_loop.h) over the files m_dirName + m_fileName, into the index directory
// m_indexDir, scanned with ScanJapaneseEnglishFile or ScanGenericFile. The values' mode plays
// no part here; it chose the profile section. The report is RunBuild's.
BuildReport BuildJapaneseEnglish(CommandContext& context, const building::JapEngValues& values);
BuildReport BuildGeneric(CommandContext& context, const building::JapEngValues& values);

}  // namespace shell

#endif  // INDEXER_SHELL_SINGLE_PHASE_BUILD_H_
