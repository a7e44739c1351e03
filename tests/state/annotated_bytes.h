#pragma once

// Helpers for spelling out a record's expected bytes field by field, so a
// test can lay a file out by hand next to the offsets it checks.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace bm2::test {

using Bytes = std::vector<std::uint8_t>;

// A text field: the characters, then zeros up to `width`.
inline Bytes field(std::string_view text, std::size_t width) {
  Bytes bytes(width, 0);
  for (std::size_t i = 0; i < text.size() && i < width; ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace bm2::test
