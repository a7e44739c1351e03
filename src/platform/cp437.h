#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bm2 {

// The game's text is in the PC character set that BBS art is made in: bytes
// above 127 are line drawing, shading and accented letters. A terminal that
// speaks UTF-8 shows those bytes as broken characters, and one with no PC
// graphics shows them as whatever its own set holds there, so they are
// turned into what each screen can show: the sysop's own by the rule below,
// the caller's by the set of characters he reads (text/character_set.h).

// The Unicode character a byte stands for in the PC set: the byte itself
// below 128.
char32_t pcCharacter(std::uint8_t byte);
// The nearest ASCII character to a byte's PC character (`+` for a corner,
// `-` `=` `|` for lines, `#` for shading, `e` for an accented e), the byte
// itself below 128: what a screen without PC graphics is sent.
char pcLookAlike(std::uint8_t byte);
// The ASCII a typed Unicode character comes to where the game keeps 7 bits:
// itself for ASCII, the look-alike of a PC character, the plain letter of an
// accented Latin one; nothing for any other.
std::optional<char> lookAlikeOf(char32_t character);
// The UTF-8 of a byte's PC character (one byte below 128, else two or three).
std::string_view pcCharacterAsUtf8(std::uint8_t byte);

// `text` with every byte above 127 as the UTF-8 of its PC character; bytes
// below 128 (letters, line ends, colour sequences) stay as they are.
std::string pcArtAsUtf8(std::string_view text);

// Whether a terminal under these locale settings (the values of LC_ALL,
// LC_CTYPE and LANG, each null when unset) speaks UTF-8: the first one set
// and not empty decides, as the C library's locale does. The sysop's own
// screen is translated by this rule; the caller's follows his set.
bool localeSpeaksUtf8(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace bm2
