// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Little-endian integers, the byte order of every file format we write (BMP,
// GIF, RIFF/AVI) and of the DOS EPS header we read.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantel {

// Converts integers to and from little-endian bytes by shifting, so the result does not depend on
// the machine's own byte order and the address needs no alignment. The Append functions grow the
// vector and pass its new tail to the matching Store function. Store and Load check no bounds: the
// caller provides the 2, 4 or 8 bytes.
inline void StoreLe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void StoreLe64(std::uint8_t* at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.resize(out.size() + 2);
  StoreLe16(out.data() + out.size() - 2, value);
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  StoreLe32(out.data() + out.size() - 4, value);
}

inline void AppendLe64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  out.resize(out.size() + 8);
  StoreLe64(out.data() + out.size() - 8, value);
}

inline std::uint16_t LoadLe16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t LoadLe32(const std::uint8_t* at) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches the sign
  // bit of an int.
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace vantel
