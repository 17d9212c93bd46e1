#include "store/spill_run.h"

#include <algorithm>
#include <cstring>

#include "platform/file_error.h"

namespace store {

SpillRunReader::SpillRunReader(const SpillRun& run) : run_(&run), file_end_(run.offset) {
  if (run.count != 0) buffer_.resize(kBufferSize);
}

const char* SpillRunReader::Next() {
  if (next_record_ == run_->size()) return nullptr;
  ++next_record_;
  Need(kSpillRecordFixedSize);
  Need(SpillRecordSize(static_cast<unsigned char>(buffer_[begin_ + 4]), 0));
  const std::size_t size = SpillRecordSizeAt(buffer_.data() + begin_);
  Need(size);
  const char* record = buffer_.data() + begin_;
  begin_ += size;
  return record;
}

void SpillRunReader::Need(std::size_t size) {
  if (end_ - begin_ >= size) return;
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  if (size > buffer_.size()) buffer_.resize(std::max(size, 2 * buffer_.size()));
  while (end_ < size) {
    const std::size_t got =
        run_->file->ReadSomeAt(buffer_.data() + end_, buffer_.size() - end_, file_end_);
    if (got == 0) throw platform::EndOfFileError(run_->file->path());
    end_ += got;
    file_end_ += got;
  }
}

}  // namespace store
