// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorQuantizer.h"

#include <stdexcept>

namespace vantel {

namespace {

int CollectLeaves(const TOctreeNode& node, std::array<PaletteEntry, kMaxPaletteEntries>& table, int next) {
  if (node.Leaf) {
    if (next >= kMaxPaletteEntries) return next;
    PaletteEntry entry;
    if (node.Count > 0) {
      entry.Red = static_cast<std::uint8_t>(node.SumRed / node.Count);
      entry.Green = static_cast<std::uint8_t>(node.SumGreen / node.Count);
      entry.Blue = static_cast<std::uint8_t>(node.SumBlue / node.Count);
    }
    table[static_cast<std::size_t>(next)] = entry;
    return next + 1;
  }
  for (const auto& child : node.Children) {
    if (child) next = CollectLeaves(*child, table, next);
  }
  return next;
}

}  // namespace

TColorQuantizer::TColorQuantizer(int colorLimit, int depth) : ColorLimit_(colorLimit), Depth_(depth) {
  if (colorLimit < 1 || colorLimit > kMaxPaletteEntries) {
    throw std::invalid_argument("colour limit must be 1 to 256");
  }
  if (depth < 1 || depth > kMaxDepth) throw std::invalid_argument("octree depth must be 1 to 8");
}

void TColorQuantizer::ScanImage(const Bitmap& image) {
  if (image.Format() != PixelFormat::Bits24) throw std::invalid_argument("octree scan needs a 24-bit picture");
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width(); ++x, pixel += 3) {
      InsertColor(pixel[2], pixel[1], pixel[0]);
      while (LeafTotal_ > ColorLimit_ && !Root_->Leaf) MergeDeepest();
    }
  }
}

void TColorQuantizer::InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::unique_ptr<TOctreeNode>* slot = &Root_;
  for (int level = 0;; ++level) {
    if (!*slot) {
      *slot = std::make_unique<TOctreeNode>();
      TOctreeNode& created = **slot;
      created.Leaf = level == Depth_;
      if (created.Leaf) {
        ++LeafTotal_;
      } else {
        created.NextInLevel = LevelLists_[static_cast<std::size_t>(level)];
        LevelLists_[static_cast<std::size_t>(level)] = &created;
      }
    }
    TOctreeNode& node = **slot;
    if (node.Leaf) {
      ++node.Count;
      node.SumRed += red;
      node.SumGreen += green;
      node.SumBlue += blue;
      return;
    }
    const unsigned mask = 0x80u >> level;
    const unsigned index = ((red & mask) ? 4u : 0u) + ((green & mask) ? 2u : 0u) + ((blue & mask) ? 1u : 0u);
    slot = &node.Children[index];
  }
}

void TColorQuantizer::MergeDeepest() {
  int level = Depth_ - 1;
  while (level > 0 && LevelLists_[static_cast<std::size_t>(level)] == nullptr) --level;
  TOctreeNode* node = LevelLists_[static_cast<std::size_t>(level)];
  if (node == nullptr) return;
  LevelLists_[static_cast<std::size_t>(level)] = node->NextInLevel;
  node->NextInLevel = nullptr;

  // Every interior node below the deepest listed level has been merged
  // already, so all children here are leaves.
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
  LeafTotal_ -= merged - 1;
}

int TColorQuantizer::CollectColors(std::array<PaletteEntry, kMaxPaletteEntries>& table) const {
  return Root_ ? CollectLeaves(*Root_, table, 0) : 0;
}

Palette BuildOctreePalette(const Bitmap& image, int colorCount, int depth) {
  TColorQuantizer quantizer(colorCount, depth);
  quantizer.ScanImage(image);
  std::array<PaletteEntry, kMaxPaletteEntries> table{};
  quantizer.CollectColors(table);
  return Palette(table.begin(), table.begin() + colorCount);
}

}  // namespace vantel
