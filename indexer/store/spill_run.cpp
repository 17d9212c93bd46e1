/*
 * Reads a spill run's records in order; each returned pointer points into the reader's own buffer
 * and stays valid only until the next call.
 */
#include "store/spill_run.h"

namespace store {

const char* SpillRunReader::Next() {
  if (next_record_ == run_->size()) return nullptr;
  ++next_record_;
  platform::ArchiveReader& in = *in_;
  in.Need(kSpillRecordFixedSize);
  // The whole size is known only after the header, so the buffer is grown in steps: fixed part
  // first, then what byte 4 implies.
  in.Need(SpillRecordSize(static_cast<unsigned char>(in.data()[4]), 0));
  const std::size_t size = SpillRecordSizeAt(in.data());
  in.Need(size);
  const char* record = in.data();
  in.Consume(size);
  return record;
}

}  // namespace store
