#include "store/sorted_runs_bucket.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/message_pump.h"
#include "store/index_file_writer.h"
#include "store/occurrence_list.h"
#include "store/spill_format.h"
#include "store/word_order.h"

namespace store {
namespace {

// The runs' heads in a tournament (loser) tree: the head that comes first in the merge (by
// word, then by run) wins, and replacing it costs one comparison per level. Each head keeps its
// word's order prefix, so that most comparisons settle on it alone.
class Tournament {
 public:
  explicit Tournament(const std::vector<SpillRun>& runs) : losers_(runs.size(), 0) {
    heads_.reserve(runs.size());
    for (const SpillRun& run : runs) heads_.emplace_back(run);
    for (Head& head : heads_) Load(head);
    // Plays every match bottom up; winners[node] is the winner below a node. The leaves are
    // k .. 2k - 1, the inner nodes 1 .. k - 1, node n's children 2n and 2n + 1.
    const std::size_t k = heads_.size();
    std::vector<std::uint32_t> winners(2 * k);
    for (std::uint32_t run = 0; run < k; ++run) winners[k + run] = run;
    for (std::size_t node = k - 1; node >= 1; --node) {
      const std::uint32_t a = winners[2 * node];
      const std::uint32_t b = winners[2 * node + 1];
      const bool a_wins = Before(a, b);
      winners[node] = a_wins ? a : b;
      losers_[node] = a_wins ? b : a;
    }
    winner_ = winners[1];  // for one run, its leaf
  }

  bool done() const { return heads_[winner_].record == nullptr; }
  // The winning record, valid until the next Next().
  const char* record() const { return heads_[winner_].record; }
  std::uint32_t run() const { return winner_; }
  std::uint64_t prefix() const { return heads_[winner_].prefix; }

  // Moves the winning run on to its next record and finds the new winner.
  void Next() {
    const std::uint32_t run = winner_;
    Load(heads_[run]);
    std::uint32_t candidate = run;
    for (std::size_t node = (heads_.size() + run) / 2; node >= 1; node /= 2) {
      if (Before(losers_[node], candidate)) std::swap(losers_[node], candidate);
    }
    winner_ = candidate;
  }

 private:
  struct Head {
    explicit Head(const SpillRun& run) : reader(run) {}
    SpillRunReader reader;
    const char* record = nullptr;  // nullptr once the run is exhausted
    std::uint64_t prefix = 0;
    std::size_t length = 0;  // of the word
  };

  static void Load(Head& head) {
    head.record = head.reader.Next();
    if (head.record == nullptr) return;
    const std::string_view word = SpillRecordWord(head.record);
    head.prefix = WordOrderPrefix(word);
    head.length = word.size();
  }

  // Whether the head of run `a` comes out before that of run `b`; exhausted runs come last.
  bool Before(std::uint32_t a, std::uint32_t b) const {
    const Head& x = heads_[a];
    const Head& y = heads_[b];
    if (x.record == nullptr || y.record == nullptr) {
      return y.record == nullptr && (x.record != nullptr || a < b);
    }
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    // Words of partial files hold no NUL byte: equal prefixes of a short word are one word.
    if (x.length < kWordOrderPrefixBytes || y.length < kWordOrderPrefixBytes) return a < b;
    const std::string_view u = SpillRecordWord(x.record);
    const std::string_view v = SpillRecordWord(y.record);
    if (u != v) {  // mostly the very same spelling
      const int order = CompareWords(u, v);
      if (order != 0) return order < 0;
    }
    return a < b;
  }

  std::vector<Head> heads_;
  std::vector<std::uint32_t> losers_;  // losers_[node] for the inner nodes 1 .. k - 1
  std::uint32_t winner_ = 0;
};

// A word's node record up to its terminator, made from its spill records one after another:
// the word length with the NUL, the word and its NUL, the count, the occurrences less every one
// whose offset and file ID equal the one before it (kept or not: a dropped one has that very
// offset and file ID), and the terminator.
class NodeRecord {
 public:
  // The word of the record being made.
  std::string_view word() const {
    return std::string_view(bytes_.data() + 1, static_cast<unsigned char>(bytes_[0]) - 1);
  }

  void Start(std::string_view word) {
    bytes_.clear();
    bytes_.push_back(static_cast<char>(word.size() + 1));
    bytes_.insert(bytes_.end(), word.begin(), word.end());
    bytes_.push_back('\0');
    bytes_.resize(bytes_.size() + 4);  // the count, once it is known
    count_ = 0;
    has_last_ = false;
  }

  void Add(std::string_view occurrences) {
    for (std::size_t at = 0; at < occurrences.size(); at += kOccurrenceRecordSize) {
      const char* occurrence = occurrences.data() + at;
      const std::int32_t offset = DecodeInt32(occurrence);
      const std::int16_t file_id = DecodeInt16(occurrence + 8);
      if (!has_last_ || offset != last_offset_ || file_id != last_file_id_) {
        bytes_.insert(bytes_.end(), occurrence, occurrence + kOccurrenceRecordSize);
        ++count_;
      }
      has_last_ = true;
      last_offset_ = offset;
      last_file_id_ = file_id;
    }
  }

  // The record, finished, in `memory`.
  const char* Finish(BlockArena& memory) {
    if (count_ > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::bad_alloc();  // more than an index record can count
    }
    const std::size_t length = static_cast<unsigned char>(bytes_[0]);
    EncodeInt32(static_cast<std::int32_t>(count_), bytes_.data() + 1 + length);
    char terminator[4];
    EncodeInt32(-1, terminator);
    bytes_.insert(bytes_.end(), terminator, terminator + 4);
    char* record = static_cast<char*>(memory.Allocate(bytes_.size()));
    std::memcpy(record, bytes_.data(), bytes_.size());
    return record;
  }

 private:
  std::vector<char> bytes_;
  std::uint64_t count_ = 0;
  bool has_last_ = false;
  std::int32_t last_offset_ = 0;
  std::int16_t last_file_id_ = 0;
};

// The size of a node record made by NodeRecord, up to and including its terminator.
std::size_t NodeRecordSize(const char* record) {
  const std::size_t length = static_cast<unsigned char>(record[0]);
  const auto count = static_cast<std::uint32_t>(DecodeInt32(record + 1 + length));
  return 1 + length + 4 + std::size_t{count} * kOccurrenceRecordSize + 4;
}

}  // namespace

void SortedRunsBucket::Merge(const std::vector<SpillRun>& runs) {
  words_.clear();
  records_.Clear();
  root_ = kNone;
  if (runs.size() >= kNone) throw std::bad_alloc();
  if (runs.empty()) return;

  NodeRecord node;
  std::uint64_t last_prefix = 0;
  for (Tournament heads(runs); !heads.done(); heads.Next()) {
    const SpillRecord spilled = DecodeSpillRecord(heads.record());
    const bool same_word =
        !words_.empty() && heads.prefix() == last_prefix &&
        (spilled.word.size() < kWordOrderPrefixBytes || SameWord()(spilled.word, node.word()));
    if (!same_word) {
      if (!words_.empty()) words_[words_.size() - 1].record = node.Finish(records_);
      if (words_.size() >= kNone) throw std::bad_alloc();
      platform::PumpMessages();
      words_.push_back(Word{(std::uint64_t{heads.run()} << 32) | spilled.preorder, nullptr,
                            kNone, kNone});
      node.Start(spilled.word);
      last_prefix = heads.prefix();
    }
    node.Add(spilled.occurrences);
  }
  if (!words_.empty()) words_[words_.size() - 1].record = node.Finish(records_);
  LinkTree();
}

void SortedRunsBucket::LinkTree() {
  // Every subtree's root is the earliest inserted of its words. Over the words in order, the
  // stack holds the right spine of the tree of the words so far.
  std::vector<std::uint32_t> spine;
  for (std::uint32_t i = 0; i < words_.size(); ++i) {
    std::uint32_t lesser = kNone;
    while (!spine.empty() && words_[spine.back()].rank > words_[i].rank) {
      lesser = spine.back();
      spine.pop_back();
    }
    words_[i].lesser = lesser;
    if (!spine.empty()) words_[spine.back()].greater = i;
    spine.push_back(i);
  }
  root_ = spine.empty() ? kNone : spine.front();
}

void SortedRunsBucket::Clear() {
  words_.release();
  records_ = BlockArena();
  root_ = kNone;
}

void SortedRunsBucket::Write(platform::ArchiveWriter& archive,
                             const std::function<void(std::string_view word)>& on_word) const {
  archive.WriteUInt8(kIndexFileVersion);
  const auto write_flag = [&archive](std::uint32_t child) {
    if (child == kNone) {
      archive.WriteUInt8(0);
      return;
    }
    platform::PumpMessages();
    archive.WriteUInt8(1);
  };
  // Words whose lesser subtree is being written and whose greater-child flag is still due.
  std::vector<std::uint32_t> pending;
  std::uint32_t node = root_;
  for (;;) {
    const char* record = words_[node].record;
    archive.WriteBytes(record, NodeRecordSize(record));
    if (on_word) {
      on_word(std::string_view(record + 1, static_cast<unsigned char>(record[0]) - 1));
    }
    write_flag(words_[node].lesser);
    if (words_[node].lesser != kNone) {
      pending.push_back(node);
      node = words_[node].lesser;
      continue;
    }
    for (;;) {
      write_flag(words_[node].greater);
      if (words_[node].greater != kNone) {
        node = words_[node].greater;
        break;
      }
      if (pending.empty()) return;
      node = pending.back();
      pending.pop_back();
    }
  }
}

}  // namespace store
