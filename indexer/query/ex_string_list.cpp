#include "query/ex_string_list.h"

#include <algorithm>
#include <limits>

namespace query {

void CExStringList::ClearLines() {
  lines_.clear();
  longest_length_ = -1;
}

int CExStringList::ComputeLongestLength() {
  for (const std::string& line : lines_) {
    const std::size_t length =
        std::min<std::size_t>(line.size(), std::numeric_limits<int>::max());
    longest_length_ = std::max(longest_length_, static_cast<int>(length));
  }
  return longest_length_;
}

int CExStringList::GetLongestLength() {
  if (longest_length_ == -1) ComputeLongestLength();
  return longest_length_;
}

}  // namespace query
