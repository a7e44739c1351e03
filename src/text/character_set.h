#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bm2 {

// The letters a caller's terminal reads. The game's own text is in the PC
// set; what goes out on his line is turned into his.
enum class CharacterSet {
  Cp437,  // the PC set itself: the game's bytes as they are
  Utf8,   // each PC character as its UTF-8
  Ascii,  // each PC character as its nearest ASCII look-alike
};

// The set a name stands for, in any case: the door's own words `cp437`,
// `utf8` and `ascii`, and the names hosts write (IBM437, CP437, UTF-8,
// US-ASCII). Nothing for any other name.
std::optional<CharacterSet> characterSetNamed(std::string_view name);

// The game's text as a caller reading `set` is sent it. Only bytes above 127
// change, so colour sequences, line ends and the telnet layer below are
// untouched; every character keeps its one column. The result is `text`
// itself when nothing changes, else `scratch`.
std::string_view inCallersSet(CharacterSet set, std::string_view text, std::string& scratch);

// How many bytes the UTF-8 sequence that `lead` begins holds: 2 to 4, or 0
// for a byte that begins none (ASCII, a continuation byte, or one no
// UTF-8 may hold).
std::size_t utf8SequenceLength(std::uint8_t lead);
// True for a byte that continues a UTF-8 sequence (10xxxxxx).
bool continuesUtf8(std::uint8_t byte);
// The character a whole UTF-8 sequence stands for; nothing for one that is
// broken: cut short, too long for its character, a surrogate, beyond U+10FFFF.
std::optional<char32_t> utf8Character(std::span<const std::uint8_t> sequence);

// Where the first byte of `text` stands that is no part of a whole UTF-8
// character; nothing when all of it is UTF-8.
std::optional<std::size_t> firstNonUtf8(std::string_view text);

// UTF-8 text in the letters the game keeps: each character its plain letter
// or sign (e for é), one with none left out, as a typed one would be.
std::string plainLetters(std::string_view utf8);

}  // namespace bm2
