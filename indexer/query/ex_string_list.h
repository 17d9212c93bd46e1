#ifndef INDEXER_QUERY_EX_STRING_LIST_H_
#define INDEXER_QUERY_EX_STRING_LIST_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace query {

// CExStringList: the document's text lines, in the order they were appended. Each line is a
// code page 932 byte string that normally ends with the line feed it was read with. The list
// caches the byte length of its longest line (line feed included) for the view's width: -1
// while unknown, recomputed on demand.
//
// The lines are kept end to end in blocks, so a search result of a hundred thousand lines costs
// a few allocations rather than one per line. The view of a line stays valid until the
// list is cleared, except that the last line's view ends at AppendToLast.
class CExStringList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const CExStringList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const CExStringList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  // Removes every line and forgets the longest length.
  void ClearLines();
  // Appends `line` as the last line.
  void AddTail(std::string_view line);
  // Appends `bytes` to the last line (which AddTail must have begun): lets a caller build a
  // line in place from several pieces.
  void AppendToLast(std::string_view bytes);
  // Room for `bytes` more at the end of the last line, for the caller to write into before it
  // takes them into the line with GrowLast (a reader can fill the line in place).
  char* RoomAtEndOfLast(std::size_t bytes) { return Reserve(bytes); }
  void GrowLast(std::size_t bytes) {
    lines_.back().length += bytes;
    block_used_ += bytes;
    ++changes_;
  }

  // A count of the changes made to the lines (clearing, appending, growing the last line):
  // equal counts at two moments mean the same text. Never goes back.
  std::uint64_t changes() const { return changes_; }

  std::size_t GetCount() const { return lines_.size(); }
  bool IsEmpty() const { return lines_.empty(); }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(lines_[i].start, lines_[i].length);
  }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, lines_.size()); }

  // Raises the cached longest length to the length of any longer line and returns it. The
  // walk starts from the cached value, so after ClearLines it yields the true maximum (-1 for
  // no line).
  int ComputeLongestLength();
  // The cached longest length, computed first when unknown.
  int GetLongestLength();

 private:
  // Room for `bytes` more at the end of the last line, which moves to a new block when the
  // current one is too small.
  char* Reserve(std::size_t bytes);

  // A block of line bytes: small ones from the heap; from the large page size on, memory of
  // its own advised for large pages, so that a result of many megabytes costs a few page
  // faults rather than one per 4 KiB.
  class Block {
   public:
    explicit Block(std::size_t size);
    Block(Block&& other) noexcept;
    Block& operator=(Block&&) = delete;
    Block(const Block&) = delete;
    ~Block();
    char* data() const { return data_; }
    std::size_t size() const { return size_; }

   private:
    char* data_;
    std::size_t size_;
  };

  // The lines' bytes, end to end in blocks that never move, so that growing the list copies
  // no line already stored (a line moves only while it is being built across a block's end).
  // Blocks double from 64 KiB up to the large page size.
  std::vector<Block> blocks_;
  std::size_t block_used_ = 0;  // bytes of the last block in use
  struct Line {
    const char* start;
    std::size_t length;
  };
  std::vector<Line> lines_;
  int longest_length_ = -1;
  std::uint64_t changes_ = 0;
};

}  // namespace query

#endif  // INDEXER_QUERY_EX_STRING_LIST_H_
