// Image files and whole-file I/O for the graphics library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/String.h"

namespace pictra {

// Decodes a BMP, PNG or JPEG file held in memory into BGRA pixels
// (top-down). False for anything that is not a whole image of those kinds,
// and for an image of more than CKDib::kMaxPixels pixels.
bool DecodeImage(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint32_t>& bgra);
// Encodes BGRA pixels (top-down, `width` pixels a row) as a PNG file.
bool EncodePng(const std::uint32_t* bgra, int width, int height, std::vector<std::uint8_t>& png);

// The largest file ReadWholeFile reads.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// Reads a whole regular file ("\" counts as "/"). False when it cannot be
// read, is not a regular file or is larger than kMaxFileSize.
bool ReadWholeFile(const CString& path, std::vector<std::uint8_t>& data);
// Writes a whole file through a temporary file beside it, renamed into
// place once complete: a failure leaves neither a partial file nor the
// temporary behind.
bool WriteWholeFile(const CString& path, const void* data, std::size_t size);

}  // namespace pictra
