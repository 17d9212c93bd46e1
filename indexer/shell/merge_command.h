#ifndef INDEXER_SHELL_MERGE_COMMAND_H_
#define INDEXER_SHELL_MERGE_COMMAND_H_

#include "shell/command_context.h"

namespace shell {

// The merge command ("INDEX統合"): with the view busy and the profile and both directories
// locked (index_directory_lock.h; another process writing through the profile or there ends
// it with platform::InUseError before anything is touched), lists "IDX_TEST.*" in the
// profile's "FENGDIC"/"IndexDir", upper-cases each path (that directory followed by the name)
// and consolidates them (CIndexerDoc::ConsolidateIndexes), so the letter index files and the
// word list go to "Current"/"IndexDir"; both values are read once, under the profile's lock.
// Then the beep and "マージ完了!!" when consolidation ran, or "マージに失敗しました(;_;)" when
// it did nothing (no partial file, or both directory values empty). Taking the locks finishes
// a consolidation that was killed while it deleted its partial files (those already in the
// index are deleted, not merged again); when that leaves no partial file to merge, the merge
// it stood for is done: "マージ完了!!". A listing that cannot be made: beep and
// "失敗しました(/_;)". File errors propagate, with no completion message; the busy flag is cleared
// on every way out. True when the partial files were consolidated.
bool RunMergeCommand(CommandContext& context);

}  // namespace shell

#endif  // INDEXER_SHELL_MERGE_COMMAND_H_
