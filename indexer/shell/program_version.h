#ifndef INDEXER_SHELL_PROGRAM_VERSION_H_
#define INDEXER_SHELL_PROGRAM_VERSION_H_

#include <string_view>

namespace shell {

// The version of the indexer's programs, library and packages, such as "1.0.0": the one version
// number of the top-level CMake project, which the build hands to this file alone. The about
// box and `indexer-cli --version` show it.
std::string_view ProgramVersion();

}  // namespace shell

#endif  // INDEXER_SHELL_PROGRAM_VERSION_H_
