// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "palette/Palette.h"
#include "support/Bitmap.h"

namespace vantel {

// One node of the colour octree. A leaf gathers pixels; an interior node
// only leads to its eight children, which it owns.
struct TOctreeNode {
  bool Leaf = false;
  // Sums are 64-bit so that no picture size can overflow them.
  std::int64_t Count = 0;
  std::int64_t SumRed = 0;
  std::int64_t SumGreen = 0;
  std::int64_t SumBlue = 0;
  // The next older interior node of the same level that is not merged yet.
  TOctreeNode* NextInLevel = nullptr;
  std::array<std::unique_ptr<TOctreeNode>, 8> Children;
};

// Octree colour quantization: colours are inserted one by one and, whenever
// the tree holds more than ColorLimit leaves, the newest interior node of
// the deepest level is merged into a leaf.
class TColorQuantizer {
 public:
  static constexpr int kMaxDepth = 8;

  // colorLimit: 1 to 256; depth: the level at which leaves are made, 1 to 8.
  // Throws std::invalid_argument outside these ranges.
  TColorQuantizer(int colorLimit, int depth);

  // Inserts every pixel of a 24-bit picture, top row first, each row from
  // the left, merging after each pixel until the leaves are within the
  // limit. Throws std::invalid_argument for other pixel formats.
  void ScanImage(const Bitmap& image);
  void InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Merges the children of the most recently added interior node of the
  // deepest level that has one. Does nothing once the root is a leaf.
  void MergeDeepest();
  // Fills the table with one colour for each leaf, depth first with the
  // children in index order; each channel is its sum divided by the count,
  // truncated. Returns the number of entries filled (at most 256).
  int CollectColors(std::array<PaletteEntry, kMaxPaletteEntries>& table) const;

  const TOctreeNode* Root() const { return Root_.get(); }
  int LeafTotal() const { return LeafTotal_; }
  int ColorLimit() const { return ColorLimit_; }
  int Depth() const { return Depth_; }

 private:
  std::unique_ptr<TOctreeNode> Root_;
  int LeafTotal_ = 0;
  std::array<TOctreeNode*, kMaxDepth> LevelLists_{};
  int ColorLimit_;
  int Depth_;
};

// A palette of exactly colorCount entries (1 to 256) made by the octree from
// a 24-bit picture: the leaves' colours first, black in the slots that the
// tree leaves unfilled.
Palette BuildOctreePalette(const Bitmap& image, int colorCount, int depth);

}  // namespace vantel
