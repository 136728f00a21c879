// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette/ColorQuantizer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace vantel {

namespace {

// Deeper shortcuts would skip more levels but outgrow the fast caches
// (8^5 entries are 256 KiB).
constexpr int kShortcutLevel = 5;
constexpr std::size_t kBlockNodes = 256;

// Bit i of a byte at bit 3i.
constexpr std::array<std::uint32_t, 256> kSpread = [] {
  std::array<std::uint32_t, 256> spread{};
  for (std::uint32_t v = 0; v < 256; ++v) {
    for (std::uint32_t bit = 0; bit < 8; ++bit) spread[v] |= ((v >> bit) & 1u) << (3 * bit);
  }
  return spread;
}();

// The colour's child indices of all eight levels, three bits each, level 0
// in the top bits: the index at level L is (code >> 3 (7 - L)) & 7.
std::uint32_t Interleave(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
}

void Add(TOctreeNode& leaf, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t weight) {
  leaf.Count += weight;
  leaf.SumRed += weight * red;
  leaf.SumGreen += weight * green;
  leaf.SumBlue += weight * blue;
}

std::uint64_t RowHash(const std::uint8_t* row, std::size_t bytes) {
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
  const auto word = [&](std::size_t at) {
    std::uint64_t value;
    std::memcpy(&value, row + at, sizeof value);
    return value;
  };
  // Four independent lanes keep the multiplier busy.
  std::uint64_t a = 1, b = 2, c = 3, d = 4;
  std::size_t at = 0;
  for (; at + 32 <= bytes; at += 32) {
    a = (a ^ word(at)) * kOdd;
    b = (b ^ word(at + 8)) * kOdd;
    c = (c ^ word(at + 16)) * kOdd;
    d = (d ^ word(at + 24)) * kOdd;
  }
  for (; at < bytes; ++at) a = (a ^ row[at]) * kOdd;
  std::uint64_t hash = bytes;
  for (const std::uint64_t lane : {a, b, c, d}) hash = ((hash ^ lane) * kOdd) ^ (hash >> 29);
  return hash;
}

// For each row, how many rows of the picture repeat it (itself included) if
// it is the first of them, and 0 for a repeat. A row whose hash is that of
// a different earlier row is taken as new, so each row is compared once.
std::vector<int> RowWeights(const Bitmap& image) {
  std::vector<int> weights(static_cast<std::size_t>(image.Height()), 1);
  std::unordered_map<std::uint64_t, int> firstRows;
  for (int y = 0; y < image.Height(); ++y) {
    const auto [first, added] = firstRows.try_emplace(RowHash(image.Row(y), image.RowBytes()), y);
    if (added || std::memcmp(image.Row(first->second), image.Row(y), image.RowBytes()) != 0) continue;
    weights[static_cast<std::size_t>(y)] = 0;
    ++weights[static_cast<std::size_t>(first->second)];
  }
  return weights;
}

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
  for (const TOctreeNode* child : node.Children) {
    if (child != nullptr) next = CollectLeaves(*child, table, next);
  }
  return next;
}

}  // namespace

TColorQuantizer::TColorQuantizer(int colorLimit, int depth) : ColorLimit_(colorLimit), Depth_(depth) {
  if (colorLimit < 1 || colorLimit > kMaxPaletteEntries) {
    throw std::invalid_argument("colour limit must be 1 to 256");
  }
  if (depth < 1 || depth > kMaxDepth) throw std::invalid_argument("octree depth must be 1 to 8");
  ShortcutLevel_ = std::min(kShortcutLevel, depth);
  Shortcut_.assign(std::size_t{1} << (3 * ShortcutLevel_), nullptr);
}

// The merges depend only on which nodes exist and the order in which they
// were made, never on the counts and sums. A pixel whose way ends in a leaf
// makes no node and sets off no merge; it only adds to that leaf's sums,
// which move up with every merge above it, so the palette does not depend
// on when they are added. A colour inserted once always finds a leaf on its
// way from then on (merging only shortens ways), so a row that repeats an
// earlier row is made of such pixels alone: it is counted into the weight
// of the first row like it. Most other pixels find their leaf through the
// shortcut; the rest walk on from it.
void TColorQuantizer::ScanImage(const Bitmap& image) {
  if (image.Format() != PixelFormat::Bits24) throw std::invalid_argument("octree scan needs a 24-bit picture");
  const std::vector<int> weights = RowWeights(image);
  const int shift = 3 * (kMaxDepth - ShortcutLevel_);
  for (int y = 0; y < image.Height(); ++y) {
    const std::int64_t weight = weights[static_cast<std::size_t>(y)];
    if (weight == 0) continue;
    const std::uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width(); ++x, pixel += 3) {
      const std::uint8_t red = pixel[2], green = pixel[1], blue = pixel[0];
      const std::uint32_t code = Interleave(red, green, blue);
      TOctreeNode* leaf = Shortcut_[code >> shift];
      if (leaf != nullptr && leaf->Leaf) {
        Add(*leaf, red, green, blue, weight);
        continue;
      }
      Gather(code, red, green, blue, weight);
      MergeWhileAboveLimit();
    }
  }
}

void TColorQuantizer::InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Gather(Interleave(red, green, blue), red, green, blue, 1);
}

TOctreeNode* TColorQuantizer::NewNode(int level, std::uint32_t path) {
  TOctreeNode* node = FreeNodes_;
  if (node != nullptr) {
    FreeNodes_ = node->NextInLevel;
  } else {
    if (Blocks_.empty() || BlockUsed_ == kBlockNodes) {
      Blocks_.push_back(std::make_unique<TOctreeNode[]>(kBlockNodes));
      BlockUsed_ = 0;
    }
    node = &Blocks_.back()[BlockUsed_++];
  }
  *node = TOctreeNode{};
  node->Path = path;
  node->Leaf = level == Depth_;
  if (node->Leaf) {
    ++LeafTotal_;
  } else {
    node->NextInLevel = LevelLists_[static_cast<std::size_t>(level)];
    LevelLists_[static_cast<std::size_t>(level)] = node;
  }
  if (level == ShortcutLevel_) Shortcut_[path] = node;
  return node;
}

void TColorQuantizer::Gather(std::uint32_t code, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                             std::int64_t weight) {
  TOctreeNode* node = Shortcut_[code >> (3 * (kMaxDepth - ShortcutLevel_))];
  int level = ShortcutLevel_;
  if (node == nullptr) {
    if (Root_ == nullptr) Root_ = NewNode(0, 0);
    node = Root_;
    level = 0;
  }
  // An interior node in the shortcut is on its level; a leaf ends the way
  // wherever it is.
  while (!node->Leaf) {
    const std::uint32_t index = (code >> (3 * (kMaxDepth - 1 - level))) & 7u;
    TOctreeNode*& child = node->Children[index];
    if (child == nullptr) child = NewNode(level + 1, (node->Path << 3) | index);
    node = child;
    ++level;
  }
  Add(*node, red, green, blue, weight);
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
  for (TOctreeNode*& child : node->Children) {
    if (child == nullptr) continue;
    node->Count += child->Count;
    node->SumRed += child->SumRed;
    node->SumGreen += child->SumGreen;
    node->SumBlue += child->SumBlue;
    child->NextInLevel = FreeNodes_;
    FreeNodes_ = child;
    child = nullptr;
    ++merged;
  }
  node->Leaf = true;
  LeafTotal_ -= merged - 1;
  // Every way through the node now ends in it, also those not made yet.
  if (level < ShortcutLevel_) {
    const int below = 3 * (ShortcutLevel_ - level);
    const auto first = Shortcut_.begin() + (static_cast<std::ptrdiff_t>(node->Path) << below);
    std::fill(first, first + (std::ptrdiff_t{1} << below), node);
  }
}

void TColorQuantizer::MergeWhileAboveLimit() {
  while (LeafTotal_ > ColorLimit_ && !Root_->Leaf) MergeDeepest();
}

int TColorQuantizer::CollectColors(std::array<PaletteEntry, kMaxPaletteEntries>& table) const {
  return Root_ != nullptr ? CollectLeaves(*Root_, table, 0) : 0;
}

Palette BuildOctreePalette(const Bitmap& image, int colorCount, int depth) {
  TColorQuantizer quantizer(colorCount, depth);
  quantizer.ScanImage(image);
  std::array<PaletteEntry, kMaxPaletteEntries> table{};
  quantizer.CollectColors(table);
  return Palette(table.begin(), table.begin() + colorCount);
}

}  // namespace vantel
