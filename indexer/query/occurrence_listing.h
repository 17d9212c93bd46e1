#ifndef INDEXER_QUERY_OCCURRENCE_LISTING_H_
#define INDEXER_QUERY_OCCURRENCE_LISTING_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "query/ex_string_list.h"
#include "query/source_lines.h"
#include "store/index_file_reader.h"

namespace query {

// The test search's listing: finds `keyword` in the letter index file `reader` reads (its
// version already accepted) and appends to `lines` one result line per occurrence, in stored
// order, as SourceLines reads them (source_lines.h). Tag form is used when the profile's
// "Option"/"TagForm" is 1; the value read is stored in `tag_form` (the document's m_tagForm).
//
// The listing stops, keeping the lines gathered so far, at an occurrence whose source file
// cannot be read and at a negative offset. `update_views` is asked to redraw when a run of a
// file ends and when the listing ends; the message-pump step runs once per occurrence. Read
// errors of the index or a source file throw platform::FileError.
//
// Returns the source file that stopped the listing short of the word's last occurrence, or
// nothing when every occurrence was listed (or the word was not found).
std::optional<UnreadSource> ListOccurrences(std::string_view keyword,
                                            store::IndexFileReader& reader,
                                            platform::Profile& application_profile, int& tag_form,
                                            query::CExStringList& lines,
                                            const std::function<void()>& update_views);

}  // namespace query

#endif  // INDEXER_QUERY_OCCURRENCE_LISTING_H_
