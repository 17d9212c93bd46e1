#include "store/spill_run.h"

namespace store {

const char* SpillRunReader::Next() {
  if (next_record_ == run_->size()) return nullptr;
  ++next_record_;
  in_.Need(kSpillRecordFixedSize);
  in_.Need(SpillRecordSize(static_cast<unsigned char>(in_.data()[4]), 0));
  const std::size_t size = SpillRecordSizeAt(in_.data());
  in_.Need(size);
  const char* record = in_.data();
  in_.Consume(size);
  return record;
}

}  // namespace store
