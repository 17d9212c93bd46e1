#include "store/sorted_runs_bucket.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "store/duplicate_rule.h"
#include "store/index_file_writer.h"
#include "store/index_format.h"
#include "store/spill_format.h"
#include "store/tree_shape.h"
#include "store/word_order.h"

namespace store {
namespace {

// The runs' heads in a tournament (loser) tree: the head that comes first in the merge (by
// word, then by run) wins, and replacing it costs one comparison per level. Each head keeps its
// word's order prefix, so that most comparisons settle on it alone.
class Tournament {
 public:
  explicit Tournament(const std::vector<SpillRun>& runs) : losers_(runs.size()) {
    heads_.reserve(runs.size());
    for (const SpillRun& run : runs) heads_.emplace_back(run);
    for (Head& head : heads_) Load(head);
    // Plays every match bottom up; winners[node] is the winner below a node. The leaves are
    // k .. 2k - 1, the inner nodes 1 .. k - 1, node n's children 2n and 2n + 1.
    const std::size_t k = heads_.size();
    std::vector<Entry> winners(2 * k);
    for (std::uint32_t run = 0; run < k; ++run) winners[k + run] = EntryOf(run);
    for (std::size_t node = k - 1; node >= 1; --node) {
      const Entry a = winners[2 * node];
      const Entry b = winners[2 * node + 1];
      const bool a_wins = Before(a, b);
      winners[node] = a_wins ? a : b;
      losers_[node] = a_wins ? b : a;
    }
    winner_ = winners[1].run;  // for one run, its leaf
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
    Entry candidate = EntryOf(run);
    for (std::size_t node = (heads_.size() + run) / 2; node >= 1; node /= 2) {
      if (Before(losers_[node], candidate)) std::swap(losers_[node], candidate);
    }
    winner_ = candidate.run;
  }

 private:
  struct Head {
    explicit Head(const SpillRun& run) : reader(run) {}
    SpillRunReader reader;
    const char* record = nullptr;  // nullptr once the run is exhausted
    std::uint64_t prefix = 0;
    std::size_t length = 0;  // of the word
  };
  // A head as the matches see it: its run and, so that most matches need not look at the
  // head, its word's order prefix (all ones once the run is exhausted).
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t run;
  };

  static void Load(Head& head) {
    head.record = head.reader.Next();
    if (head.record == nullptr) {
      head.prefix = ~std::uint64_t{0};
      return;
    }
    const std::string_view word = SpillRecordWord(head.record);
    head.prefix = WordOrderPrefix(word);
    head.length = word.size();
  }

  Entry EntryOf(std::uint32_t run) const { return Entry{heads_[run].prefix, run}; }

  // Whether head `a` comes out before head `b`; exhausted runs come last.
  bool Before(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const Head& x = heads_[a.run];
    const Head& y = heads_[b.run];
    if (x.record == nullptr || y.record == nullptr) {
      return y.record == nullptr && (x.record != nullptr || a.run < b.run);
    }
    // Words of partial files hold no NUL byte: equal prefixes of a short word are one word.
    if (x.length < kWordOrderPrefixBytes || y.length < kWordOrderPrefixBytes) return a.run < b.run;
    const std::string_view u = SpillRecordWord(x.record);
    const std::string_view v = SpillRecordWord(y.record);
    if (u != v) {  // mostly the very same spelling
      const int order = CompareWords(u, v);
      if (order != 0) return order < 0;
    }
    return a.run < b.run;
  }

  std::vector<Head> heads_;
  std::vector<Entry> losers_;  // losers_[node] for the inner nodes 1 .. k - 1
  std::uint32_t winner_ = 0;
};

// A word's record head (index_format.h), made from its spill records one after another: their
// occurrences less every one that Insert's duplicate rule drops (duplicate_rule.h), the
// occurrence before being the last one kept or dropped alike (a dropped one is at its very place).
class NodeRecord {
 public:
  std::string_view word() const { return encoder_.word(); }

  void Start(std::string_view word) {
    encoder_.Start(word);
    has_last_ = false;
  }

  void Add(std::string_view occurrences) {
    if (occurrences.empty()) return;
    char* const begin = encoder_.Room(occurrences.size());
    char* out = begin;
    const char* in = occurrences.data();
    const char* const end = in + occurrences.size();
    if (!has_last_ || !SamePlace(in, last_)) {
      std::memcpy(out, in, kOccurrenceRecordSize);
      out += kOccurrenceRecordSize;
    }
    for (in += kOccurrenceRecordSize; in != end; in += kOccurrenceRecordSize) {
      if (SamePlace(in, in - kOccurrenceRecordSize)) continue;
      std::memcpy(out, in, kOccurrenceRecordSize);
      out += kOccurrenceRecordSize;
    }
    std::memcpy(last_, end - kOccurrenceRecordSize, kOccurrenceRecordSize);
    has_last_ = true;
    encoder_.Added(static_cast<std::size_t>(out - begin));
  }

  // The finished record head, valid until Start().
  std::string_view Finish() { return encoder_.Finish(); }

  // The head in pieces (RecordHeadEncoder): its beginning, the occurrences held, their dropping.
  std::string_view Beginning() const { return encoder_.Beginning(); }
  std::string_view Occurrences() const { return encoder_.Occurrences(); }
  void DropOccurrences() { encoder_.DropOccurrences(); }

 private:
  RecordHeadEncoder encoder_;
  bool has_last_ = false;
  char last_[kOccurrenceRecordSize];  // the last occurrence added
};

}  // namespace

// The scratch file of the node records: written in word order, then read back in pre-order
// through a few blocks of it, the least recently used of which gives way.
struct SortedRunsBucket::Scratch {
  static constexpr std::size_t kBlockSize = std::size_t{64} << 10;
  static constexpr std::size_t kBlocks = 16;

  explicit Scratch(const std::string& path)
      : file(platform::File::Create(path)), writer(file, std::size_t{256} << 10) {}

  // From writing to reading.
  void StartReading() {
    writer.Flush();
    size = writer.position();
    const std::string path = file.path();
    file.Close();
    file = platform::File::OpenForReading(path);
    memory.resize(kBlockSize * kBlocks);
    tags.assign(kBlocks, kNoBlock);
    uses.assign(kBlocks, 0);
  }

  // Writes `count` bytes of the file from `offset` to `out`, a block at a time.
  void CopyTo(platform::ArchiveWriter& out, std::uint64_t offset, std::size_t count) {
    while (count > 0) {
      const std::size_t in_block = static_cast<std::size_t>(offset % kBlockSize);
      const std::size_t piece = std::min(count, kBlockSize - in_block);
      out.WriteBytes(Block(offset / kBlockSize) + in_block, piece);
      offset += piece;
      count -= piece;
    }
  }

  // `count` bytes of the file from `offset`, valid until the next call.
  const char* Bytes(std::uint64_t offset, std::size_t count) {
    const std::uint64_t block = offset / kBlockSize;
    const std::size_t at = static_cast<std::size_t>(offset % kBlockSize);
    if (at + count <= kBlockSize) return Block(block) + at;
    // Across blocks: pieced together.
    assembled.resize(count);
    std::size_t done = 0;
    while (done < count) {
      const std::uint64_t position = offset + done;
      const std::size_t in_block = static_cast<std::size_t>(position % kBlockSize);
      const std::size_t piece = std::min(count - done, kBlockSize - in_block);
      std::memcpy(assembled.data() + done, Block(position / kBlockSize) + in_block, piece);
      done += piece;
    }
    return assembled.data();
  }

  const char* Block(std::uint64_t block) {
    ++clock;
    if (tags[last] == block) {
      uses[last] = clock;
      return memory.data() + last * kBlockSize;
    }
    std::size_t slot = kBlocks;
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      if (tags[i] == block) {
        slot = i;
        break;
      }
      if (uses[i] < uses[oldest]) oldest = i;
    }
    if (slot == kBlocks) {
      slot = oldest;
      Load(block, slot);
    }
    last = slot;
    uses[slot] = clock;
    return memory.data() + slot * kBlockSize;
  }

  void Load(std::uint64_t block, std::size_t slot) {
    tags[slot] = kNoBlock;
    const std::uint64_t begin = block * kBlockSize;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size - std::min(size, begin)));
    file.ReadExactlyAt(memory.data() + slot * kBlockSize, wanted, begin);
    tags[slot] = block;
  }

  static constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};
  platform::File file;
  platform::ArchiveWriter writer;
  std::uint64_t size = 0;
  std::vector<char> memory;  // kBlocks blocks
  std::vector<std::uint64_t> tags;
  std::vector<std::uint64_t> uses;
  std::uint64_t clock = 0;
  std::size_t last = 0;
  std::vector<char> assembled;
};

SortedRunsBucket::SortedRunsBucket() = default;
SortedRunsBucket::~SortedRunsBucket() { RemoveScratch(); }

void SortedRunsBucket::RemoveScratch() noexcept {
  if (!scratch_) return;
  scratch_.reset();  // closes the file
  try {
    platform::DeleteFile(scratch_path_);
  } catch (const platform::FileError&) {
    // Nothing more can be done about a scratch file that will not go away.
  }
}

void SortedRunsBucket::StartScratch() {
  // The records so far, one after another in word order, are the scratch file's beginning.
  scratch_ = std::make_unique<Scratch>(scratch_path_);
  if (!memory_.empty()) scratch_->writer.WriteBytes(memory_.data(), memory_.size());
  std::vector<char>().swap(memory_);
}

void SortedRunsBucket::StreamPiece(std::string_view beginning, std::string_view occurrences) {
  platform::ArchiveWriter& writer = scratch_->writer;
  if (!streaming_) {
    // The record's place: records are written at multiples of kRecordAlignment.
    const std::uint64_t at = writer.position();
    if (at / kRecordAlignment > 0xFFFFFFFF) throw std::bad_alloc();  // beyond what a word holds
    last_word_->record = static_cast<std::uint32_t>(at / kRecordAlignment);
    writer.WriteBytes(beginning.data(), beginning.size());
    streaming_ = true;
    streamed_at_ = at;
    streamed_size_ = beginning.size();
    streamed_count_ = 0;
  }
  writer.WriteBytes(occurrences.data(), occurrences.size());
  streamed_size_ += occurrences.size();
  streamed_count_ += occurrences.size() / kOccurrenceRecordSize;
}

void SortedRunsBucket::FinishStreamedRecord(std::string_view beginning,
                                            std::string_view occurrences) {
  StreamPiece(beginning, occurrences);
  if (streamed_count_ > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::bad_alloc();  // more occurrences than the count holds
  }
  platform::ArchiveWriter& writer = scratch_->writer;
  char bytes[4];
  EncodeInt32(kOccurrencesEnd, bytes);
  writer.WriteBytes(bytes, 4);
  streamed_size_ += 4;
  static constexpr char kPadding[kRecordAlignment] = {};
  const std::size_t padded = (streamed_size_ + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
  writer.WriteBytes(kPadding, padded - streamed_size_);
  // The count, now known, goes before the occurrences, which are on their way to the file.
  writer.Flush();
  EncodeInt32(static_cast<std::int32_t>(streamed_count_), bytes);
  scratch_->file.WriteAllAt(bytes, 4, streamed_at_ + beginning.size() - 4);
  streaming_ = false;
}

void SortedRunsBucket::Keep(const char* bytes, std::size_t size) {
  const std::size_t padded = (size + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
  if (!scratch_ && memory_.size() + padded > memory_limit_) StartScratch();
  const std::uint64_t at = scratch_ ? scratch_->writer.position() : memory_.size();
  if (at / kRecordAlignment > 0xFFFFFFFF) throw std::bad_alloc();  // beyond what a word holds
  last_word_->record = static_cast<std::uint32_t>(at / kRecordAlignment);
  static constexpr char kPadding[kRecordAlignment] = {};
  if (scratch_) {
    scratch_->writer.WriteBytes(bytes, size);
    if (padded != size) scratch_->writer.WriteBytes(kPadding, padded - size);
    return;
  }
  memory_.insert(memory_.end(), bytes, bytes + size);
  memory_.insert(memory_.end(), kPadding, kPadding + (padded - size));
}

void SortedRunsBucket::Merge(const std::vector<SpillRun>& runs, std::size_t memory_limit,
                             const std::string& scratch_path) {
  RemoveScratch();
  words_.Clear();
  memory_.clear();
  streaming_ = false;
  memory_limit_ = memory_limit;
  scratch_path_ = scratch_path;
  root_ = kNone;
  if (runs.size() >= kNone) throw std::bad_alloc();
  if (runs.empty()) return;

  // The tree's links from the words in order with their places in insertion order
  // (tree_shape.h): a word's rank is its run's index and its first record's pre-order number.
  struct Ranked {
    std::uint32_t word;
    std::uint64_t rank;
  };
  const auto word_of = [](const Ranked& entry) { return entry.word; };
  const auto later = [](const Ranked& a, const Ranked& b) { return a.rank > b.rank; };
  InsertionOrderSpine<Ranked, decltype(word_of), decltype(later)> spine(word_of, later);
  const auto link = [&](std::uint64_t rank) {
    const std::uint32_t i = last_ref_;
    last_word_->lesser =
        spine.Add(Ranked{i, rank}, [&](std::uint32_t parent) { word(parent).greater = i; });
  };

  NodeRecord node;
  // The word's record so far goes to the scratch file, not into a whole record.
  const auto finish_word = [&] {
    if (streaming_) {
      FinishStreamedRecord(node.Beginning(), node.Occurrences());
      return;
    }
    const std::string_view finished = node.Finish();
    Keep(finished.data(), finished.size());
  };
  std::uint64_t last_prefix = 0;
  for (Tournament heads(runs); !heads.done(); heads.Next()) {
    const SpillRecord spilled = DecodeSpillRecord(heads.record());
    const bool same_word =
        words_.size() != 0 && heads.prefix() == last_prefix &&
        (spilled.word.size() < kWordOrderPrefixBytes || SameWord()(spilled.word, node.word()));
    if (!same_word) {
      if (words_.size() != 0) finish_word();
      platform::PumpMessages();
      last_word_ = new (words_.Add(last_ref_)) Word{kNone, kNone, kNone};
      link((std::uint64_t{heads.run()} << 32) | spilled.preorder);
      node.Start(spilled.word);
      last_prefix = heads.prefix();
    }
    node.Add(spilled.occurrences);
    if (node.Occurrences().size() >= kStreamedRecordBytes) {
      // A very common word: its record goes to the scratch file piece by piece, so that memory
      // holds a piece of it and not the whole.
      if (!scratch_) StartScratch();
      StreamPiece(node.Beginning(), node.Occurrences());
      node.DropOccurrences();
    }
  }
  if (words_.size() != 0) finish_word();
  root_ = spine.root();
}

void SortedRunsBucket::Clear() {
  RemoveScratch();
  words_.Release();
  std::vector<char>().swap(memory_);
  root_ = kNone;
}

void SortedRunsBucket::Write(platform::ArchiveWriter& archive,
                             const std::function<void(std::string_view word)>& on_word) {
  if (scratch_) scratch_->StartReading();
  IndexFileWriter writer(archive);
  // The node record of a word, from memory, or from the scratch file a block at a time; its
  // word to `on_word`.
  const auto write_record = [&](const Word& word) {
    const std::uint64_t at = std::uint64_t{word.record} * kRecordAlignment;
    if (!scratch_) {
      const char* record = memory_.data() + at;
      writer.RecordHead(std::string_view(record, RecordHeadSizeAt(record)));
      if (on_word) on_word(RecordHeadWord(record));
      return;
    }
    const std::size_t length = static_cast<unsigned char>(*scratch_->Bytes(at, 1));
    const char* beginning = scratch_->Bytes(at, 1 + length + 4);
    const std::size_t size = RecordHeadSizeAt(beginning);
    if (on_word) on_word(RecordHeadWord(beginning));  // before the blocks move on
    scratch_->CopyTo(archive, at, size);
  };
  WalkInFileOrder(
      root_, [this](std::uint32_t node) { return word(node).lesser; },
      [this](std::uint32_t node) { return word(node).greater; },
      [&](std::uint32_t node) { write_record(word(node)); },
      [&writer](bool child_follows) { writer.ChildFlag(child_follows); });
}

}  // namespace store
