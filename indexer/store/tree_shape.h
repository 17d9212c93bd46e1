#ifndef INDEXER_STORE_TREE_SHAPE_H_
#define INDEXER_STORE_TREE_SHAPE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace store {

// The shape of an index tree and the order an index file holds it in, for the two builders of
// trees: the index tree (index_tree.h) and consolidation's merge of sorted runs
// (sorted_runs_bucket.h). Both name their words by 32-bit numbers (the index tree by their
// positions in word order, word_order.h; the merge by where they lie) and keep each word's two
// children as such numbers, kNoNode for none.
//
// The shape. An index tree is the binary search tree of its words inserted one after another
// from the root, never rebalanced. In it every subtree's root is the earliest inserted of the
// subtree's words: plain descent puts a word below every earlier one between it and its place.
// So the tree follows from the words in word order with their places in insertion order, their
// ranks, in one pass (InsertionOrderSpine), without a comparison of words and without ever
// descending it, however deep sorted input makes it.
//
// The order. An index file holds the nodes in pre-order (a node, its whole lesser subtree, its
// whole greater subtree), each node followed by the flag of its lesser child and, after that
// subtree, the flag of its greater child (index_format.h). FileOrderCursor gives that sequence
// without recursion, and WalkInFileOrder walks it, with or without a look-ahead.

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

// Links the words of a tree, given one after another in word order with their ranks. It holds
// the right spine of the tree of the words so far: a few entries for most input, every word for
// words inserted in word order. An entry is what the caller keeps of a word there: its node
// where the rank can be looked up by it, else the node with its rank; `node_of(entry)` gives the
// node and `later(a, b)` whether entry a's word was inserted after entry b's.
template <typename Entry, typename NodeOf, typename Later>
class InsertionOrderSpine {
 public:
  InsertionOrderSpine(NodeOf node_of, Later later) : node_of_(node_of), later_(later) {}

  void Reserve(std::size_t size) { spine_.reserve(size); }

  // Takes the word of `entry`, which follows every word taken so far in word order: returns its
  // lesser child and calls `set_greater(parent)` when it is the greater child of the word
  // `parent` taken before. Its own greater child comes later, if it has one. Throws
  // std::bad_alloc.
  template <typename SetGreater>
  std::uint32_t Add(const Entry& entry, SetGreater set_greater) {
    std::uint32_t lesser = kNoNode;
    while (!spine_.empty() && later_(spine_.back(), entry)) {
      lesser = node_of_(spine_.back());
      spine_.pop_back();
    }
    if (!spine_.empty()) set_greater(node_of_(spine_.back()));
    spine_.push_back(entry);
    return lesser;
  }

  // The root of the tree of the words taken so far; kNoNode before the first.
  std::uint32_t root() const { return spine_.empty() ? kNoNode : node_of_(spine_.front()); }

 private:
  NodeOf node_of_;
  Later later_;
  std::vector<Entry> spine_;
};

// The nodes of the tree below `root` (kNoNode: none) in the order an index file holds them, one
// at a time, each with the flags that follow it up to the next node: its lesser-child flag, and,
// below a leaf, the greater-child flags of 0 (`ended`) of the node and of the nodes whose lesser
// subtree ends there, then a greater-child flag of 1 (`greater_follows`) unless the tree ends.
// `lesser(node)` and `greater(node)` give the links. Memory: the nodes whose lesser subtree is
// being walked.
template <typename Lesser, typename Greater>
class FileOrderCursor {
 public:
  struct Step {
    std::uint32_t node;
    bool has_lesser;
    bool greater_follows;
    std::size_t ended;
  };

  FileOrderCursor(std::uint32_t root, Lesser lesser, Greater greater)
      : lesser_(lesser), greater_(greater), next_(root) {}

  bool done() const { return next_ == kNoNode; }

  // The next node and its flags; only while not done().
  Step Next() {
    Step step{next_, false, false, 0};
    const std::uint32_t lesser_child = lesser_(next_);
    if (lesser_child != kNoNode) {
      step.has_lesser = true;
      open_.push_back(next_);
      next_ = lesser_child;
      return step;
    }
    for (std::uint32_t at = next_;;) {
      const std::uint32_t greater_child = greater_(at);
      if (greater_child != kNoNode) {
        step.greater_follows = true;
        next_ = greater_child;
        return step;
      }
      ++step.ended;
      if (open_.empty()) {
        next_ = kNoNode;
        return step;
      }
      at = open_.back();
      open_.pop_back();
    }
  }

  // Calls `on_node(node)`, then `on_flag(child_follows)` for each of its flags.
  template <typename OnNode, typename OnFlag>
  static void Emit(const Step& step, OnNode& on_node, OnFlag& on_flag) {
    on_node(step.node);
    on_flag(step.has_lesser);
    for (std::size_t i = 0; i < step.ended; ++i) on_flag(false);
    if (step.greater_follows) on_flag(true);
  }

 private:
  Lesser lesser_;
  Greater greater_;
  std::uint32_t next_;               // the next node, or kNoNode
  std::vector<std::uint32_t> open_;  // nodes whose greater-child flag is still due
};

// Walks the tree below `root` in the order an index file holds it: for each node in pre-order
// `on_node(node)`, then `on_flag(has_lesser)`, the lesser subtree, `on_flag(has_greater)` and
// the greater subtree (FileOrderCursor).
template <typename Lesser, typename Greater, typename OnNode, typename OnFlag>
void WalkInFileOrder(std::uint32_t root, Lesser lesser, Greater greater, OnNode on_node,
                     OnFlag on_flag) {
  using Cursor = FileOrderCursor<Lesser, Greater>;
  for (Cursor cursor(root, lesser, greater); !cursor.done();) {
    Cursor::Emit(cursor.Next(), on_node, on_flag);
  }
}

// WalkInFileOrder running up to kWalkAhead nodes ahead of its calls of `on_node`, so that a
// caller can fetch what it will need meanwhile: `on_found(node)` is called as the walk finds a
// node, kWalkAhead nodes before its on_node while the tree lasts, and `on_near(node)` kWalkNear
// nodes before it.
inline constexpr std::size_t kWalkAhead = 32;
inline constexpr std::size_t kWalkNear = 16;

template <typename Lesser, typename Greater, typename OnNode, typename OnFlag, typename OnFound,
          typename OnNear>
void WalkInFileOrder(std::uint32_t root, Lesser lesser, Greater greater, OnNode on_node,
                     OnFlag on_flag, OnFound on_found, OnNear on_near) {
  using Cursor = FileOrderCursor<Lesser, Greater>;
  Cursor cursor(root, lesser, greater);
  typename Cursor::Step steps[kWalkAhead];
  std::size_t found = 0;
  std::size_t visited = 0;
  const auto find_ahead = [&] {
    while (!cursor.done() && found - visited < kWalkAhead) {
      typename Cursor::Step& step = steps[found++ % kWalkAhead];
      step = cursor.Next();
      on_found(step.node);
    }
  };
  find_ahead();
  while (visited < found) {
    if (visited + kWalkNear < found) on_near(steps[(visited + kWalkNear) % kWalkAhead].node);
    Cursor::Emit(steps[visited++ % kWalkAhead], on_node, on_flag);
    find_ahead();
  }
}

}  // namespace store

#endif  // INDEXER_STORE_TREE_SHAPE_H_
