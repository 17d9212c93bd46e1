#include "store/sorted_runs_bucket.h"

#include <algorithm>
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
  explicit Tournament(const std::vector<SpillRun>& runs)
      : runs_(runs), heads_(runs.size()), losers_(runs.size(), 0) {
    for (std::uint32_t run = 0; run < runs_.size(); ++run) Load(run);
    // Plays every match bottom up; winners[node] is the winner below a node. The leaves are
    // k .. 2k - 1, the inner nodes 1 .. k - 1, node n's children 2n and 2n + 1.
    const std::size_t k = runs_.size();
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
  const char* record() const { return heads_[winner_].record; }
  std::uint32_t run() const { return winner_; }
  std::uint64_t prefix() const { return heads_[winner_].prefix; }

  // Moves the winning run on to its next record and finds the new winner.
  void Next() {
    const std::uint32_t run = winner_;
    ++heads_[run].position;
    Load(run);
    std::uint32_t candidate = run;
    for (std::size_t node = (runs_.size() + run) / 2; node >= 1; node /= 2) {
      if (Before(losers_[node], candidate)) std::swap(losers_[node], candidate);
    }
    winner_ = candidate;
  }

 private:
  struct Head {
    std::size_t position = 0;
    const char* record = nullptr;  // nullptr once the run is exhausted
    std::uint64_t prefix = 0;
    std::size_t length = 0;  // of the word
  };

  // Makes the head of `run` its record at its position.
  void Load(std::uint32_t run) {
    Head& head = heads_[run];
    const SpillRun& records = runs_[run];
    if (head.position >= records.size()) {
      head.record = nullptr;
      return;
    }
    if (records.bytes == nullptr) {
      head.record = records.records[head.position];
    } else {
      head.record = head.position == 0 ? records.bytes
                                       : head.record + SpillRecordSizeAt(head.record);
    }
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

  const std::vector<SpillRun>& runs_;
  std::vector<Head> heads_;
  std::vector<std::uint32_t> losers_;  // losers_[node] for the inner nodes 1 .. k - 1
  std::uint32_t winner_ = 0;
};

}  // namespace

void SortedRunsBucket::Merge(const std::vector<SpillRun>& runs) {
  record_count_ = 0;
  words_.clear();
  root_ = kNone;
  std::size_t total = 0;
  for (const SpillRun& run : runs) total += run.size();
  if (total >= kNone || runs.size() >= kNone) throw std::bad_alloc();
  if (total == 0) return;
  if (total * sizeof(const char*) > records_.size()) {
    records_ = TableMemory();
    records_ = TableMemory(total * sizeof(const char*));
  }
  const char** records = record_array();

  std::string_view last_word;
  std::uint64_t last_prefix = 0;
  for (Tournament heads(runs); !heads.done(); heads.Next()) {
    const char* record = heads.record();
    const std::string_view word = SpillRecordWord(record);
    const bool same_word = !words_.empty() && heads.prefix() == last_prefix &&
                           (word.size() < kWordOrderPrefixBytes || SameWord()(word, last_word));
    if (!same_word) {
      platform::PumpMessages();
      words_.push_back(Word{(std::uint64_t{heads.run()} << 32) | DecodeSpillRecord(record).preorder,
                            static_cast<std::uint32_t>(record_count_), kNone, kNone});
      last_word = word;
      last_prefix = heads.prefix();
    }
    records[record_count_++] = record;
  }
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
  records_ = TableMemory();
  record_count_ = 0;
  words_.release();
  root_ = kNone;
}

void SortedRunsBucket::WriteRecord(std::uint32_t index, platform::ArchiveWriter& archive,
                                   std::vector<char>& scratch) const {
  const std::uint32_t first = words_[index].first;
  const std::uint32_t end = index + 1 < words_.size()
                                ? words_[index + 1].first
                                : static_cast<std::uint32_t>(record_count_);
  const std::string_view word = SpillRecordWord(record_array()[first]);

  // Insert's duplicate rule: an occurrence with the offset and file ID of the one before it
  // (kept or not: a dropped one has that very offset and file ID) is dropped. `kept` is told
  // every occurrence that stays.
  const auto for_each_kept = [&](auto&& kept) {
    bool has_last = false;
    std::int32_t last_offset = 0;
    std::int16_t last_file_id = 0;
    for (std::uint32_t r = first; r < end; ++r) {
      const std::string_view occurrences = DecodeSpillRecord(record_array()[r]).occurrences;
      for (std::size_t at = 0; at < occurrences.size(); at += kOccurrenceRecordSize) {
        const std::int32_t offset = DecodeInt32(occurrences.data() + at);
        const std::int16_t file_id = DecodeInt16(occurrences.data() + at + 8);
        if (!has_last || offset != last_offset || file_id != last_file_id) {
          kept(occurrences.data() + at);
        }
        has_last = true;
        last_offset = offset;
        last_file_id = file_id;
      }
    }
  };
  std::uint64_t count = 0;
  for_each_kept([&count](const char*) { ++count; });
  std::uint64_t total = 0;
  for (std::uint32_t r = first; r < end; ++r) {
    total += DecodeSpillRecord(record_array()[r]).occurrences.size() / kOccurrenceRecordSize;
  }
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::bad_alloc();  // more than an index record can count
  }

  scratch.resize(1 + word.size() + 1 + 4);
  char* head = scratch.data();
  *head++ = static_cast<char>(word.size() + 1);
  head = std::copy(word.begin(), word.end(), head);
  *head++ = '\0';
  EncodeInt32(static_cast<std::int32_t>(count), head);
  archive.WriteBytes(scratch.data(), scratch.size());
  if (count == total) {
    // Mostly nothing is dropped, and each record's occurrences go out in one piece.
    for (std::uint32_t r = first; r < end; ++r) {
      const std::string_view occurrences = DecodeSpillRecord(record_array()[r]).occurrences;
      archive.WriteBytes(occurrences.data(), occurrences.size());
    }
  } else {
    for_each_kept([&archive](const char* occurrence) {
      archive.WriteBytes(occurrence, kOccurrenceRecordSize);
    });
  }
  archive.WriteInt32(-1);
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
  std::vector<char> scratch;
  std::uint32_t node = root_;
  for (;;) {
    WriteRecord(node, archive, scratch);
    if (on_word) on_word(SpillRecordWord(record_array()[words_[node].first]));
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
