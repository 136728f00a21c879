// SPDX-License-Identifier: GPL-3.0-or-later
#include "RiffReader.h"

#include <fstream>
#include <iterator>

namespace vantel::test {

// Parses a RIFF file held wholly in memory into a tree of chunks and stops at the first structural
// fault, whose text goes to Error. ReadRiff loads the bytes, ReadChunks recurses through RIFF and
// LIST chunks, and All and Find then search one level of the tree. The pointers they return point
// into Children, so they last only while the tree is alive and unchanged.
std::vector<const RiffChunk*> RiffChunk::All(std::string_view name) const {
  std::vector<const RiffChunk*> found;
  for (const RiffChunk& child : Children) {
    if ((child.IsList() ? child.Form : child.Id) == name) found.push_back(&child);
  }
  return found;
}

const RiffChunk* RiffChunk::Find(std::string_view name) const {
  const auto found = All(name);
  return found.empty() ? nullptr : found.front();
}

std::uint16_t RiffFile::U16(std::uint64_t offset) const {
  if (offset + 2 > Bytes.size()) return 0;
  return static_cast<std::uint16_t>(Bytes[offset] | Bytes[offset + 1] << 8);
}

std::uint32_t RiffFile::U32(std::uint64_t offset) const {
  // Little-endian, from two halves that are each checked alone: a value cut by the end of the file
  // keeps its low half and reads 0 above.
  return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2)) << 16;
}

std::uint64_t RiffFile::U64(std::uint64_t offset) const {
  return static_cast<std::uint64_t>(U32(offset)) | static_cast<std::uint64_t>(U32(offset + 4)) << 32;
}

std::string RiffFile::FourCC(std::uint64_t offset) const {
  if (offset + 4 > Bytes.size()) return {};
  return std::string(Bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     Bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

namespace {

// Reads the chunks in [begin, end) into children; returns false on a fault.
bool ReadChunks(RiffFile& file, std::uint64_t begin, std::uint64_t end, std::vector<RiffChunk>& children) {
  std::uint64_t at = begin;
  while (at < end) {
    if (at + 8 > end) {
      file.Error = "chunk header at " + std::to_string(at) + " passes the end of its parent";
      return false;
    }
    RiffChunk chunk;
    chunk.Id = file.FourCC(at);
    chunk.Offset = at;
    chunk.Size = file.U32(at + 4);
    // The sum is 64-bit, so a stored size near 4 GiB cannot wrap around and slip under end.
    const std::uint64_t dataEnd = at + 8 + chunk.Size;
    if (dataEnd > end) {
      file.Error = "chunk " + chunk.Id + " at " + std::to_string(at) + " of size " + std::to_string(chunk.Size) +
                   " passes the end of its parent at " + std::to_string(end);
      return false;
    }
    if (chunk.Id == "RIFF" || chunk.Id == "LIST") {
      if (chunk.Size < 4) {
        file.Error = "list at " + std::to_string(at) + " has no type";
        return false;
      }
      chunk.Form = file.FourCC(at + 8);
      if (!ReadChunks(file, at + 12, dataEnd, chunk.Children)) return false;
    }
    // An odd-sized chunk is followed by one pad byte.
    at = dataEnd + (chunk.Size & 1);
    if (at > end) {
      file.Error = "pad byte of chunk " + chunk.Id + " passes the end of its parent";
      return false;
    }
    // Added only once complete: after a fault, the chunk being read and the lists around it are
    // missing from the tree.
    children.push_back(std::move(chunk));
  }
  return true;
}

}  // namespace

RiffFile ReadRiff(const std::filesystem::path& path) {
  RiffFile file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.Error = "cannot open " + path.string();
    return file;
  }
  file.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!ReadChunks(file, 0, file.Bytes.size(), file.Pieces)) return file;
  // An empty file gets here with no pieces and no Error, so callers check the number of pieces as
  // well.
  for (const RiffChunk& piece : file.Pieces) {
    if (piece.Id != "RIFF") {
      file.Error = "top-level chunk " + piece.Id + " at " + std::to_string(piece.Offset) + " is not a RIFF piece";
      break;
    }
  }
  return file;
}

}  // namespace vantel::test
