// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small RIFF reader for checking the files the AVI writer makes: it knows
// nothing of AVI beyond which chunks are lists, and checks the structure
// (sizes inside their parents, odd sizes padded, pieces covering the file).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantel::test {

struct RiffChunk {
  std::string Id;    // "RIFF", "LIST" or a chunk's own code
  std::string Form;  // the list type of a RIFF or LIST chunk, else empty
  std::uint64_t Offset = 0;  // of the chunk header
  std::uint32_t Size = 0;    // as stored: the data after the 8-byte header
  std::vector<RiffChunk> Children;

  bool IsList() const { return !Form.empty(); }
  // Where the data begins: past the header, and past the type of a list.
  std::uint64_t DataOffset() const { return Offset + (IsList() ? 12 : 8); }
  // The children whose Id, or whose Form for lists, is name.
  std::vector<const RiffChunk*> All(std::string_view name) const;
  // The first such child, or nullptr.
  const RiffChunk* Find(std::string_view name) const;
};

struct RiffFile {
  std::vector<std::uint8_t> Bytes;
  std::vector<RiffChunk> Pieces;  // the top-level RIFF chunks
  std::string Error;              // the first structural fault, empty when none

  std::uint16_t U16(std::uint64_t offset) const;
  std::uint32_t U32(std::uint64_t offset) const;
  std::uint64_t U64(std::uint64_t offset) const;
  std::string FourCC(std::uint64_t offset) const;
};

RiffFile ReadRiff(const std::filesystem::path& path);

}  // namespace vantel::test
