#ifndef INDEXER_STORE_TABLE_ARRAY_H_
#define INDEXER_STORE_TABLE_ARRAY_H_

#include <cstddef>
#include <type_traits>
#include <utility>

namespace store {

// A buffer for a big table: when it spans at least one large page, mapped from the system,
// aligned and advised for large pages (and given back at once when freed), so that pages never
// written cost nothing; a smaller one comes from the heap. Throws std::bad_alloc.
void* AllocateTableMemory(std::size_t size);
void FreeTableMemory(void* memory, std::size_t size) noexcept;

// A fixed-size array of plain values for a big, short-lived table (the index tree's order and
// links), with memory from AllocateTableMemory: a large one is mapped from the system and given
// back when released, and pages never written cost nothing. Contents are not initialised.
template <typename T>
class TableArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TableArray() = default;
  TableArray(const TableArray&) = delete;
  TableArray& operator=(const TableArray&) = delete;
  ~TableArray() { Release(); }

  // Makes the array `size` elements long, its contents undefined. Throws std::bad_alloc, and
  // then the array is empty.
  void Resize(std::size_t size) {
    if (size <= capacity_) {
      size_ = size;
      return;
    }
    Release();
    data_ = static_cast<T*>(AllocateTableMemory(size * sizeof(T)));
    capacity_ = size;
    size_ = size;
  }

  void Release() {
    if (data_ != nullptr) FreeTableMemory(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace store

#endif  // INDEXER_STORE_TABLE_ARRAY_H_
