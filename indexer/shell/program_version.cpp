#include "shell/program_version.h"

// INDEXER_VERSION is defined for this file only (shell/CMakeLists.txt), so that a new version
// recompiles one file.
#ifndef INDEXER_VERSION
#error "INDEXER_VERSION must be defined by the build"
#endif

namespace shell {

std::string_view ProgramVersion() { return INDEXER_VERSION; }

}  // namespace shell
