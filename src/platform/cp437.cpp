/*
 * Translates between the 8-bit PC character set, Unicode, UTF-8 and plain ASCII. One table of the
 * upper 128 characters feeds the translations in both directions, and the UTF-8 forms are worked
 * out from it at compile time, so a correction there reaches them all. Bytes below 128 pass
 * through as themselves. A separate rule reads the locale settings to tell whether a terminal
 * takes UTF-8 at all.
 */
#include "platform/cp437.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>

namespace bm2 {
namespace {

// A row is found by its place, the byte less 128, so the order of the table is part of its
// meaning: byte 196 is row 68, U+2500 with the look-alike '-'.
struct PcCharacter {
  char16_t code;   // its Unicode character
  char lookAlike;  // the nearest ASCII
};

// The PC characters 128 to 255.
constexpr std::array<PcCharacter, 128> kPcCharacters = {{
    // 128-143: accented letters
    {0x00C7, 'C'}, {0x00FC, 'u'}, {0x00E9, 'e'}, {0x00E2, 'a'}, {0x00E4, 'a'}, {0x00E0, 'a'}, {0x00E5, 'a'},
    {0x00E7, 'c'}, {0x00EA, 'e'}, {0x00EB, 'e'}, {0x00E8, 'e'}, {0x00EF, 'i'}, {0x00EE, 'i'}, {0x00EC, 'i'},
    {0x00C4, 'A'}, {0x00C5, 'A'},
    // 144-159: letters and currencies
    {0x00C9, 'E'}, {0x00E6, 'a'}, {0x00C6, 'A'}, {0x00F4, 'o'}, {0x00F6, 'o'}, {0x00F2, 'o'}, {0x00FB, 'u'},
    {0x00F9, 'u'}, {0x00FF, 'y'}, {0x00D6, 'O'}, {0x00DC, 'U'}, {0x00A2, 'c'}, {0x00A3, 'L'}, {0x00A5, 'Y'},
    {0x20A7, 'P'}, {0x0192, 'f'},
    // 160-175: letters, fractions and quotes
    {0x00E1, 'a'}, {0x00ED, 'i'}, {0x00F3, 'o'}, {0x00FA, 'u'}, {0x00F1, 'n'}, {0x00D1, 'N'}, {0x00AA, 'a'},
    {0x00BA, 'o'}, {0x00BF, '?'}, {0x2310, '-'}, {0x00AC, '-'}, {0x00BD, '/'}, {0x00BC, '/'}, {0x00A1, '!'},
    {0x00AB, '<'}, {0x00BB, '>'},
    // 176-223: shading, lines, corners and blocks
    {0x2591, '#'}, {0x2592, '#'}, {0x2593, '#'}, {0x2502, '|'}, {0x2524, '+'}, {0x2561, '+'}, {0x2562, '+'},
    {0x2556, '+'}, {0x2555, '+'}, {0x2563, '+'}, {0x2551, '|'}, {0x2557, '+'}, {0x255D, '+'}, {0x255C, '+'},
    {0x255B, '+'}, {0x2510, '+'}, {0x2514, '+'}, {0x2534, '+'}, {0x252C, '+'}, {0x251C, '+'}, {0x2500, '-'},
    {0x253C, '+'}, {0x255E, '+'}, {0x255F, '+'}, {0x255A, '+'}, {0x2554, '+'}, {0x2569, '+'}, {0x2566, '+'},
    {0x2560, '+'}, {0x2550, '='}, {0x256C, '+'}, {0x2567, '+'}, {0x2568, '+'}, {0x2564, '+'}, {0x2565, '+'},
    {0x2559, '+'}, {0x2558, '+'}, {0x2552, '+'}, {0x2553, '+'}, {0x256B, '+'}, {0x256A, '+'}, {0x2518, '+'},
    {0x250C, '+'}, {0x2588, '#'}, {0x2584, '#'}, {0x258C, '#'}, {0x2590, '#'}, {0x2580, '#'},
    // 224-239: Greek letters and signs
    {0x03B1, 'a'}, {0x00DF, 's'}, {0x0393, 'G'}, {0x03C0, 'p'}, {0x03A3, 'S'}, {0x03C3, 's'}, {0x00B5, 'u'},
    {0x03C4, 't'}, {0x03A6, 'F'}, {0x0398, 'O'}, {0x03A9, 'O'}, {0x03B4, 'd'}, {0x221E, '8'}, {0x03C6, 'f'},
    {0x03B5, 'e'}, {0x2229, 'n'},
    // 240-255: signs, and the blank that does not break
    {0x2261, '='}, {0x00B1, '+'}, {0x2265, '>'}, {0x2264, '<'}, {0x2320, '|'}, {0x2321, '|'}, {0x00F7, '/'},
    {0x2248, '~'}, {0x00B0, 'o'}, {0x2219, '.'}, {0x00B7, '.'}, {0x221A, 'v'}, {0x207F, 'n'}, {0x00B2, '2'},
    {0x25A0, '#'}, {0x00A0, ' '},
}};

// The plain letters of the accented Latin letters U+00C0 to U+00FF, which a
// caller's keyboard may send though the PC set lacks many of them.
constexpr std::string_view kLatinLetters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
// Subtracted from a character to get its place in kLatinLetters, whose 64 letters must stay in
// Unicode order: U+00E3 is place 35, an 'a'.
constexpr char32_t kFirstLatinLetter = 0x00C0;

// Each PC character's UTF-8, worked out once.
struct Utf8Form {
  // Three bytes are enough for a 16-bit code. A two-byte form leaves the last at zero, and length
  // keeps it out of the text.
  std::array<char, 3> bytes{};
  std::uint8_t length = 0;
};

// Has no one-byte form, so it must not be given a code below 0x80. U+00E9 becomes C3 A9 by the
// first branch, and U+2500 becomes E2 94 80 by the second.
constexpr Utf8Form utf8Of(char16_t code) {
  Utf8Form form;
  if (code < 0x800) {
    form.bytes = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F)), 0};
    form.length = 2;
  } else {
    form.bytes = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (code & 0x3F))};
    form.length = 3;
  }
  return form;
}

// Rows match kPcCharacters one for one, so the same byte less 128 finds both.
constexpr std::array<Utf8Form, 128> kUtf8Forms = [] {
  std::array<Utf8Form, 128> forms{};
  for (std::size_t i = 0; i < forms.size(); ++i) forms[i] = utf8Of(kPcCharacters[i].code);
  return forms;
}();

// The 128 ASCII characters, each a one-byte view of itself.
constexpr std::array<char, 128> kAscii = [] {
  std::array<char, 128> ascii{};
  for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
  return ascii;
}();

}  // namespace

char32_t pcCharacter(std::uint8_t byte) { return byte < 128 ? byte : kPcCharacters[byte - 128].code; }

char pcLookAlike(std::uint8_t byte) {
  return byte < 128 ? static_cast<char>(byte) : kPcCharacters[byte - 128].lookAlike;
}

// The PC set is searched first, then the Latin letters it may lack. U+00E3 is in no PC row and
// comes to 'a' by the second table; U+00A9 is in neither and gives nothing.
std::optional<char> lookAlikeOf(char32_t character) {
  if (character < 128) return static_cast<char>(character);
  for (const PcCharacter& pc : kPcCharacters)
    if (pc.code == character) return pc.lookAlike;
  if (character >= kFirstLatinLetter && character - kFirstLatinLetter < kLatinLetters.size())
    return kLatinLetters[character - kFirstLatinLetter];
  return std::nullopt;
}

// The view points into tables that last as long as the program, so it may be kept, but no zero
// byte ends it.
std::string_view pcCharacterAsUtf8(std::uint8_t byte) {
  if (byte < 128) return {&kAscii[byte], 1};
  const Utf8Form& form = kUtf8Forms[byte - 128];
  return {form.bytes.data(), form.length};
}

// Must be run once only on a text. Byte 130 becomes C3 A9, and a second pass would take those for
// two PC characters, U+251C and U+2310.
std::string pcArtAsUtf8(std::string_view text) {
  std::string out;
  // A lower bound, as a byte gives one to three; the string grows when there is art in it.
  out.reserve(text.size());
  for (const char c : text) out += pcCharacterAsUtf8(static_cast<std::uint8_t>(c));
  return out;
}

bool localeSpeaksUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (!setting || !*setting) continue;
    std::string upper(setting);
    // Capitals let "utf8" and "UTF-8" match alike. The cast matters because toupper is undefined
    // for negative values, which a plain char above 127 may have.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Returns at the first setting that is not empty, even when the answer is no: LC_ALL of "C"
    // wins over a LANG of "en_US.UTF-8".
    return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
  }
  return false;
}

}  // namespace bm2
