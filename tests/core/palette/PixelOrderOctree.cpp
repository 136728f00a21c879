// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/palette/PixelOrderOctree.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vantel::test {

namespace {

// Builds a palette with a colour octree that is cut back after each pixel. Insert follows one bit
// of each channel per level down to a leaf, making nodes on the way, and Reduce then folds the
// deepest interior nodes into leaves until the limit holds or only the root is left. Collect
// averages the sums of each leaf. Reduce reads the root, so an Insert has to come first.
struct Node {
  bool Leaf = false;
  std::int64_t Count = 0, SumRed = 0, SumGreen = 0, SumBlue = 0;
  Node* NextInLevel = nullptr;
  std::array<std::unique_ptr<Node>, 8> Children;
};

class Tree {
 public:
  Tree(int limit, int depth) : Limit_(limit), Depth_(static_cast<std::size_t>(depth)) {}

  void Insert(int red, int green, int blue) {
    std::unique_ptr<Node>* slot = &Root_;
    for (std::size_t level = 0;; ++level) {
      if (!*slot) {
        *slot = std::make_unique<Node>();
        (*slot)->Leaf = level == Depth_;
        if ((*slot)->Leaf) {
          ++Leaves_;
        } else {
          (*slot)->NextInLevel = Lists_[level];
          Lists_[level] = slot->get();
        }
      }
      Node& node = **slot;
      if (node.Leaf) {
        ++node.Count;
        node.SumRed += red;
        node.SumGreen += green;
        node.SumBlue += blue;
        return;
      }
      const int mask = 0x80 >> level;
      // At level 0 the colour (200, 100, 130) has the top bits 1, 0, 1 and goes to child 4 + 0 + 1
      // = 5.
      slot = &node.Children[((red & mask) ? 4u : 0u) + ((green & mask) ? 2u : 0u) + ((blue & mask) ? 1u : 0u)];
    }
  }

  void Reduce() {
    while (Leaves_ > Limit_ && !Root_->Leaf) {
      std::size_t level = Depth_ - 1;
      while (level > 0 && Lists_[level] == nullptr) --level;
      // The head of the list is the node made last on that level. Its children are all leaves,
      // since an interior child would stand in a deeper list and be taken first.
      Node* node = Lists_[level];
      Lists_[level] = node->NextInLevel;
      int merged = 0;
      for (auto& child : node->Children) {
        if (!child) continue;
        node->Count += child->Count;
        node->SumRed += child->SumRed;
        node->SumGreen += child->SumGreen;
        node->SumBlue += child->SumBlue;
        child.reset();
        ++merged;
      }
      node->Leaf = true;
      // The merged leaves become one: three children lower the count by 2, while a single child
      // leaves it as it was and the loop goes on.
      Leaves_ -= merged - 1;
    }
  }

  void Collect(const Node& node, Palette& palette) const {
    if (node.Leaf) {
      palette.push_back({static_cast<std::uint8_t>(node.SumBlue / node.Count),
                         static_cast<std::uint8_t>(node.SumGreen / node.Count),
                         static_cast<std::uint8_t>(node.SumRed / node.Count), 0});
      return;
    }
    for (const auto& child : node.Children) {
      if (child) Collect(*child, palette);
    }
  }

  const Node* Root() const { return Root_.get(); }

 private:
  std::unique_ptr<Node> Root_;
  std::array<Node*, 8> Lists_{};
  int Leaves_ = 0;
  int Limit_;
  std::size_t Depth_;
};

}  // namespace

Palette PixelOrderOctreePalette(const Bitmap& image, int colorCount, int depth) {
  Tree tree(colorCount, depth);
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width(); ++x, pixel += 3) {
      tree.Insert(pixel[2], pixel[1], pixel[0]);
      tree.Reduce();
    }
  }
  Palette palette;
  if (tree.Root() != nullptr) tree.Collect(*tree.Root(), palette);
  // Merging can drop below the limit, so a short palette is filled up to colorCount entries.
  palette.resize(static_cast<std::size_t>(colorCount));
  return palette;
}

}  // namespace vantel::test
