#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/record_codec.h"

namespace bm2 {

// Widths of the letter's fields in bm2/messages.bml, terminator included.
inline constexpr std::size_t kAddressWidth = 37;  // `to` and `from`: 36 characters
inline constexpr std::size_t kDateWidth = 9;      // M/D/YY: 8 characters
inline constexpr std::size_t kLineWidth = 41;     // each line: 40 characters
inline constexpr std::size_t kLetterLines = 4;
// One letter on disk: to, date, four lines, from; no header, no padding.
inline constexpr std::size_t kMessageSize = kAddressWidth + kDateWidth + kLetterLines * kLineWidth + kAddressWidth;
static_assert(kMessageSize == 247);

// A collective address: the monarch's proclamation to every player.
inline constexpr std::string_view kMySubjects = "MY SUBJECTS";
// A collective address: a notice to every player from the sysop or the game.
inline constexpr std::string_view kPublicNotice = "PUBLIC NOTICE";

// One letter carried by pigeon.
struct Message {
  std::string to;    // a titled name (any case) or a collective address
  std::string date;  // the day it was sent, M/D/YY
  std::array<std::string, kLetterLines> lines;  // a blank line is empty
  std::string from;  // the sender's titled name, or a signature such as "The Town Crier"

  friend bool operator==(const Message&, const Message&) = default;
};

// Writes one 247-byte letter. Every field is stripped of characters outside
// 32..126 and then cut to fit its own field (36, 8 or 40 characters): a long
// line loses its end and never runs over into the next field.
void encodeMessage(RecordWriter& out, const Message& message);

// Reads one 247-byte letter, stripped of unprintable characters the same way;
// nothing when the bytes end inside it.
std::optional<Message> decodeMessage(RecordReader& in);

// Every whole letter of a bm2/messages.bml, in the order posted; a letter
// cut short at the end is left out.
std::vector<Message> decodeLettersFile(std::span<const std::uint8_t> bytes);

}  // namespace bm2
