/*
 * Stores lines end to end in a chain of blocks, each line one contiguous run given by its start
 * pointer and length. Reserve finds room at the end of the last block; when that block is too
 * small, it moves the last line into a larger block so the line can keep growing in place. Block
 * sizes double from 64 KiB up to platform::kLargePageSize.
 */
#include "query/ex_string_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/memory.h"

namespace query {

namespace {

constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;

}  // namespace

CExStringList::Block::Block(std::size_t size) {
  if (size >= platform::kLargePageSize) {
    // Large blocks are rounded up to whole large pages, so a request for 1.5 pages maps 2. The
    // destructor tests size_, so it frees each block the same way it was obtained.
    size_ =
        (size + platform::kLargePageSize - 1) / platform::kLargePageSize * platform::kLargePageSize;
    data_ = static_cast<char*>(platform::MapLargePages(size_));
  } else {
    size_ = size;
    data_ = new char[size];
  }
}

CExStringList::Block::Block(Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

CExStringList::Block::~Block() {
  if (!data_) return;
  if (size_ >= platform::kLargePageSize) {
    platform::UnmapLargePages(data_, size_);
  } else {
    delete[] data_;
  }
}

void CExStringList::ClearLines() {
  blocks_.clear();
  block_used_ = 0;
  lines_.clear();
  // -1 marks the longest length as unknown, so the next GetLongestLength recomputes it.
  longest_length_ = -1;
  ++changes_;
}

char* CExStringList::Reserve(std::size_t bytes) {
  if (!blocks_.empty() && blocks_.back().size() - block_used_ >= bytes) {
    return blocks_.back().data() + block_used_;
  }
  // The last line so far moves to the start of a new block, with room for `bytes` more.
  const std::size_t kept = lines_.empty() ? 0 : lines_.back().length;
  const std::size_t next_size = blocks_.empty()
                                    ? kFirstBlockBytes
                                    : std::min(blocks_.back().size() * 2, platform::kLargePageSize);
  // The larger size is taken so that the moved line plus the requested bytes always fit, even once
  // doubling stops at the large-page limit.
  Block block(std::max(next_size, kept + bytes));
  if (kept != 0) std::memcpy(block.data(), lines_.back().start, kept);
  // A block that held nothing but the line being moved is no longer needed.
  if (!blocks_.empty() && block_used_ == kept) blocks_.pop_back();
  if (!lines_.empty()) lines_.back().start = block.data();
  blocks_.push_back(std::move(block));
  block_used_ = kept;
  return blocks_.back().data() + block_used_;
}

void CExStringList::AddTail(std::string_view line) {
  lines_.push_back(Line{nullptr, 0});
  // Where the new, empty line begins: Reserve moves nothing of it to a new block.
  lines_.back().start = Reserve(line.size());
  AppendToLast(line);
}

void CExStringList::AppendToLast(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(RoomAtEndOfLast(bytes.size()), bytes.data(), bytes.size());
  GrowLast(bytes.size());
}

int CExStringList::ComputeLongestLength() {
  for (std::string_view line : *this) {
    // Lengths beyond INT_MAX are clamped, so the cast to int cannot wrap.
    const std::size_t length = std::min<std::size_t>(line.size(), std::numeric_limits<int>::max());
    longest_length_ = std::max(longest_length_, static_cast<int>(length));
  }
  return longest_length_;
}

int CExStringList::GetLongestLength() {
  if (longest_length_ == -1) ComputeLongestLength();
  return longest_length_;
}

}  // namespace query
