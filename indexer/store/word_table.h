#ifndef INDEXER_STORE_WORD_TABLE_H_
#define INDEXER_STORE_WORD_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/memory.h"
#include "store/table_array.h"
#include "store/word_order.h"

namespace store {

// A hash table from words to the 32-bit references of the records that hold them, for the
// index tree: words that are the same word in the index's order (word_order.h) find the same
// record. The table stores references and 32 bits of each word's hash; it owns no word, and a
// lookup is given the function that reads the word of a reference.
//
// Open addressing with linear probing over one flat array of 8-byte slots, so a lookup usually
// touches a few neighbouring slots and reads at most the one word whose hash matches. The table
// never holds more than three quarters of its capacity. Clear() keeps the array for the next
// filling unless the last one used little of it.
class WordTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  WordTable() = default;
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;
  ~WordTable() { Deallocate(); }

  // The reference of `word`, or kNone. `hash` is HashWord(word); `word_of(ref)` gives the word
  // of a reference.
  template <typename WordOf>
  std::uint32_t Find(std::string_view word, std::size_t hash, const WordOf& word_of) const {
    if (capacity_ == 0) return kNone;
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.ref == kNone) return kNone;
      if (slot.hash == tag && SameWord()(word_of(slot.ref), word)) return slot.ref;
    }
  }

  // Asks the processor to fetch the slot where a lookup of `hash` begins.
  void Prefetch(std::size_t hash) const {
    platform::PrefetchForRead(slots_ + (hash & mask_));  // nullptr while there is no array
  }

  // The reference in the slot where a lookup of `hash` begins when that slot holds an entry of
  // that hash, else kNone: most likely the reference Find will return, for fetching it early.
  std::uint32_t HomeRef(std::size_t hash) const {
    if (capacity_ == 0) return kNone;
    const Slot& slot = slots_[hash & mask_];
    return slot.hash == static_cast<std::uint32_t>(hash) ? slot.ref : kNone;
  }

  // Makes room for one more entry, so that the next Add cannot fail. On std::bad_alloc the table
  // is unchanged.
  void ReserveOneMore() {
    if ((size_ + 1) * 4 > capacity_ * 3) Grow(capacity_ == 0 ? 16 : capacity_ * 2);
  }
  // Makes room for `count` entries in all.
  void Reserve(std::size_t count) {
    std::size_t capacity = capacity_ == 0 ? 16 : capacity_;
    while (count * 4 > capacity * 3) capacity *= 2;
    if (capacity != capacity_) Grow(capacity);
  }

  // Adds `ref`, whose word the table does not hold yet, under `hash`; room must have been made.
  void Add(std::uint32_t ref, std::size_t hash) {
    Place(Slot{static_cast<std::uint32_t>(hash), ref});
    ++size_;
  }

  std::size_t size() const { return size_; }

  // Removes every entry and gives the array back.
  void Release() {
    Deallocate();
    size_ = 0;
  }

  // Removes every entry.
  void Clear() {
    if (capacity_ == 0) return;
    if (size_ * 8 < capacity_) {
      Deallocate();  // a big, barely used array is not worth wiping again and again
    } else {
      std::memset(static_cast<void*>(slots_), 0xFF, capacity_ * sizeof(Slot));
    }
    size_ = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash;  // the low 32 bits of the word's hash
    std::uint32_t ref;   // kNone: free
  };

  // The slot's place comes from the low bits of the hash, which the slot keeps: the table
  // grows without reading a word.
  void Place(const Slot& entry) {
    std::size_t i = entry.hash & mask_;
    while (slots_[i].ref != kNone) i = (i + 1) & mask_;
    slots_[i] = entry;
  }

  void Grow(std::size_t capacity) {
    if (capacity > (std::size_t{1} << 32)) throw std::bad_alloc();  // places from 32 hash bits
    const std::size_t old_capacity = capacity_;
    Slot* old = slots_;
    void* memory = AllocateTableMemory(capacity * sizeof(Slot));  // only this can throw
    std::memset(memory, 0xFF, capacity * sizeof(Slot));
    slots_ = static_cast<Slot*>(memory);
    capacity_ = capacity;
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < old_capacity; ++i) {
      if (old[i].ref != kNone) Place(old[i]);
    }
    if (old != nullptr) FreeTableMemory(old, old_capacity * sizeof(Slot));
  }

  void Deallocate() {
    if (slots_ != nullptr) FreeTableMemory(slots_, capacity_ * sizeof(Slot));
    slots_ = nullptr;
    capacity_ = 0;
    mask_ = 0;
  }

  Slot* slots_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace store

#endif  // INDEXER_STORE_WORD_TABLE_H_
