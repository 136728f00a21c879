// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte layout shared by the parts of the AVI writer. Not for other modules.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/ByteOrder.h"

namespace vantel::avi {

// The header block at the start of the file: RIFF "AVI ", LIST "hdrl" with
// "avih" and LIST "strl" ("strh", "strf", the super index slot), the slot of
// the OpenDML LIST "odml", then the LIST "movi" header. The two slots are
// JUNK chunks in a plain file and are overwritten in place when the file
// becomes OpenDML, so the frames never move.
constexpr std::uint32_t kMainHeaderBytes = 56;
constexpr std::uint32_t kStreamHeaderBytes = 56;
constexpr std::uint32_t kFormatBytes = 40;
constexpr std::uint32_t kSuperIndexEntries = 256;
constexpr std::uint32_t kSuperIndexBytes = 24 + 16 * kSuperIndexEntries;
constexpr std::uint32_t kDmlhBytes = 248;
constexpr std::uint32_t kOdmlListBytes = 4 + 8 + kDmlhBytes;

constexpr std::uint64_t kHdrlStart = 12;
constexpr std::uint64_t kMainHeaderStart = kHdrlStart + 12;
constexpr std::uint64_t kStrlStart = kMainHeaderStart + 8 + kMainHeaderBytes;
constexpr std::uint64_t kStreamHeaderStart = kStrlStart + 12;
constexpr std::uint64_t kFormatStart = kStreamHeaderStart + 8 + kStreamHeaderBytes;
constexpr std::uint64_t kSuperIndexStart = kFormatStart + 8 + kFormatBytes;
constexpr std::uint64_t kOdmlStart = kSuperIndexStart + 8 + kSuperIndexBytes;
constexpr std::uint64_t kFirstMoviStart = kOdmlStart + 8 + kOdmlListBytes;
constexpr std::uint64_t kHeaderBlockBytes = kFirstMoviStart + 12;

// An "ix00" chunk without its entries, and one entry.
constexpr std::uint64_t kStandardIndexBytes = 8 + 24;
constexpr std::uint64_t kStandardEntryBytes = 8;
// An "idx1" chunk header, and one entry.
constexpr std::uint64_t kLegacyIndexBytes = 8;
constexpr std::uint64_t kLegacyEntryBytes = 16;

constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAviifKeyframe = 0x10;
constexpr std::uint8_t kIndexOfIndexes = 0x00;
constexpr std::uint8_t kIndexOfChunks = 0x01;

inline void PutU8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

inline void PutFourCC(std::vector<std::uint8_t>& out, const char (&code)[5]) {
  out.insert(out.end(), code, code + 4);
}

inline void PutZeros(std::vector<std::uint8_t>& out, std::size_t count) { out.insert(out.end(), count, 0); }

}  // namespace vantel::avi
