// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "palette/Palette.h"
#include "support/Bitmap.h"

namespace vantel {

// One node of the colour octree. A leaf gathers pixels; an interior node
// only leads to its eight children. The quantizer owns all nodes.
struct TOctreeNode {
  bool Leaf = false;
  // Sums are 64-bit so that no picture size can overflow them.
  std::int64_t Count = 0;
  std::int64_t SumRed = 0;
  std::int64_t SumGreen = 0;
  std::int64_t SumBlue = 0;
  // The next older interior node of the same level that is not merged yet.
  TOctreeNode* NextInLevel = nullptr;
  std::array<TOctreeNode*, 8> Children{};
  // The child indices on the way from the root, three bits a level, the
  // root's first.
  std::uint32_t Path = 0;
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
  TColorQuantizer(const TColorQuantizer&) = delete;
  TColorQuantizer& operator=(const TColorQuantizer&) = delete;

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

  const TOctreeNode* Root() const { return Root_; }
  int LeafTotal() const { return LeafTotal_; }
  int ColorLimit() const { return ColorLimit_; }
  int Depth() const { return Depth_; }

 private:
  TOctreeNode* NewNode(int level, std::uint32_t path);
  // Adds weight pixels of the colour whose interleaved bits are code,
  // creating the nodes its way lacks.
  void Gather(std::uint32_t code, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t weight);
  void MergeWhileAboveLimit();

  TOctreeNode* Root_ = nullptr;
  int LeafTotal_ = 0;
  std::array<TOctreeNode*, kMaxDepth> LevelLists_{};
  int ColorLimit_;
  int Depth_;
  // Where the way of a colour is at level ShortcutLevel_, by its first
  // ShortcutLevel_ child indices: the node there, the leaf above it that
  // ends the way, or none while the way is not that long.
  int ShortcutLevel_;
  std::vector<TOctreeNode*> Shortcut_;
  // The nodes live in blocks; freed ones wait in FreeNodes_, linked through
  // NextInLevel.
  std::vector<std::unique_ptr<TOctreeNode[]>> Blocks_;
  std::size_t BlockUsed_ = 0;
  TOctreeNode* FreeNodes_ = nullptr;
};

// A palette of exactly colorCount entries (1 to 256) made by the octree from
// a 24-bit picture: the leaves' colours first, black in the slots that the
// tree leaves unfilled.
Palette BuildOctreePalette(const Bitmap& image, int colorCount, int depth);

}  // namespace vantel
