/*
 * Matches names to character sets and converts text between the PC set, UTF-8 and ASCII. Outgoing
 * text passes through inCallersSet, which maps each PC byte separately. The reading side builds up
 * in steps: the lead byte gives a sequence's length, utf8Character checks and decodes the whole,
 * and firstNonUtf8 and plainLetters walk a text with both. Nothing is kept between calls.
 */
#include "text/character_set.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

struct SetName {
  std::string_view name;
  CharacterSet set;
};

constexpr std::array<SetName, 7> kSetNames = {{
    {"cp437", CharacterSet::Cp437},
    {"ibm437", CharacterSet::Cp437},
    {"utf8", CharacterSet::Utf8},
    {"utf-8", CharacterSet::Utf8},
    {"ascii", CharacterSet::Ascii},
    {"us-ascii", CharacterSet::Ascii},
    {"iso646-us", CharacterSet::Ascii},
}};

bool allAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<std::uint8_t>(c) >= 128) return false;
  return true;
}

}  // namespace

std::optional<CharacterSet> characterSetNamed(std::string_view name) {
  for (const SetName& known : kSetNames)
    if (equalsIgnoringCase(name, known.name)) return known.set;
  return std::nullopt;
}

// The view returned points into either `text` or `scratch`, so it holds only while the one behind
// it lives unchanged. Earlier contents of `scratch` are lost when a conversion is made.
std::string_view inCallersSet(CharacterSet set, std::string_view text, std::string& scratch) {
  if (set == CharacterSet::Cp437 || allAscii(text)) return text;
  scratch.clear();
  if (set == CharacterSet::Ascii) {
    scratch.reserve(text.size());
    for (const char c : text) scratch += pcLookAlike(static_cast<std::uint8_t>(c));
  } else {
    // A character of the PC set takes at most three bytes in UTF-8, so the text grows without a
    // new allocation.
    scratch.reserve(text.size() * 3);
    for (const char c : text) scratch += pcCharacterAsUtf8(static_cast<std::uint8_t>(c));
  }
  return scratch;
}

std::size_t utf8SequenceLength(std::uint8_t lead) {
  // 0xC0 and 0xC1 could only begin ASCII written long, and leads above 0xF4 would pass U+10FFFF,
  // so both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool continuesUtf8(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

std::optional<char32_t> utf8Character(std::span<const std::uint8_t> sequence) {
  // The size must equal what the lead announces. That limits it to 2, 3 or 4, which keeps the
  // index into kLeast below in range.
  if (sequence.empty() || utf8SequenceLength(sequence[0]) != sequence.size()) return std::nullopt;
  // The lead's own bits: 5 of a two-byte sequence, 4 of three, 3 of four.
  char32_t character = sequence[0] & (0x7F >> sequence.size());
  for (const std::uint8_t byte : sequence.subspan(1)) {
    if (!continuesUtf8(byte)) return std::nullopt;
    // Each further byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives 0xE9, é.
    character = (character << 6) | (byte & 0x3F);
  }
  // The least a sequence of each length may hold; less is a character
  // written long, which no encoder makes.
  constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kLeast[sequence.size()] || character > 0x10FFFF) return std::nullopt;
  if (character >= 0xD800 && character <= 0xDFFF) return std::nullopt;
  return character;
}

std::optional<std::size_t> firstNonUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size();) {
    if (bytes[at] < 128) {
      ++at;
      continue;
    }
    const std::size_t length = utf8SequenceLength(bytes[at]);
    // The tests run in this order so that the span is made only when all its bytes lie inside the
    // text.
    if (length == 0 || at + length > text.size() || !utf8Character(std::span(bytes + at, length))) return at;
    at += length;
  }
  return std::nullopt;
}

std::string plainLetters(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::string plain;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = std::max<std::size_t>(utf8SequenceLength(bytes[at]), 1);
    const std::optional<char32_t> character =
        bytes[at] < 128 ? std::optional<char32_t>(bytes[at])
                        : (at + length <= utf8.size() ? utf8Character(std::span(bytes + at, length)) : std::nullopt);
    if (character)
      if (const std::optional<char> letter = lookAlikeOf(*character)) plain += *letter;
    // A broken sequence costs one byte, not its announced length: in C3 followed by 'a', only C3
    // is skipped and 'a' is still read.
    at += character ? length : 1;
  }
  return plain;
}

}  // namespace bm2
