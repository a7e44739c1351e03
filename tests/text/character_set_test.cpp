/*
 * Checks how text passes between the PC character set and the one a caller uses. For output, a set
 * is picked by name and text is sent through inCallersSet. For input, utf8Character turns a
 * sequence of bytes into a code point and lookAlikeOf brings that down to a plain ASCII key. The
 * two directions meet in the loop over bytes 128 to 255, where each must survive the trip to UTF-8
 * and back.
 */
#include "text/character_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp437.h"

namespace bm2 {
namespace {

// Case and the hyphen in UTF-8 don't matter, but part of a name isn't enough: "utf" gives nothing.
// An unknown set also gives nothing instead of a default, so the choice is left to the code that
// asked.
TEST(CharacterSetTest, TheDoorsWordsAndTheHostsNamesNameTheirSets) {
  struct Case {
    std::string_view name;
    std::optional<CharacterSet> set;
  };
  const Case cases[] = {
      {"cp437", CharacterSet::Cp437}, {"IBM437", CharacterSet::Cp437},  {"CP437", CharacterSet::Cp437},
      {"utf8", CharacterSet::Utf8},   {"UTF-8", CharacterSet::Utf8},    {"ascii", CharacterSet::Ascii},
      {"US-ASCII", CharacterSet::Ascii}, {"PETSCII", std::nullopt},     {"ISO-8859-1", std::nullopt},
      {"", std::nullopt},             {"utf", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(characterSetNamed(c.name), c.set) << c.name;
}

TEST(CharacterSetTest, AsciiTextIsSentAsItIsInEverySet) {
  const std::string_view text = "\x1b[0;1;33;40mHail!\r\n\x7f";
  for (const CharacterSet set : {CharacterSet::Cp437, CharacterSet::Utf8, CharacterSet::Ascii}) {
    std::string scratch;
    const std::string_view out = inCallersSet(set, text, scratch);
    EXPECT_EQ(out, text);
    // Comparing pointers shows that the view looks into the input and not into scratch, so the
    // result lives no longer than the text passed in.
    EXPECT_EQ(out.data(), text.data()) << "copied for nothing";
  }
}

TEST(CharacterSetTest, EveryPcCharacterHasOnePrintableLookAlikeAndItsOwnUtf8) {
  for (int byte = 128; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    const char look = pcLookAlike(b);
    EXPECT_TRUE(look >= ' ' && look <= '~') << byte;
    // A typed PC character comes to the same look-alike as one sent.
    EXPECT_EQ(lookAlikeOf(pcCharacter(b)), look) << byte;
    const std::string_view utf8 = pcCharacterAsUtf8(b);
    EXPECT_EQ(utf8Character(std::vector<std::uint8_t>(utf8.begin(), utf8.end())), pcCharacter(b)) << byte;
  }
}

TEST(CharacterSetTest, OnlyAWholeShortestUtf8SequenceIsACharacter) {
  struct Case {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
    std::optional<char32_t> character;
  };
  // The box corner works out as 0x2000 + 0x540 + 0x14 = 0x2554. The refused C0 AF would give 0x2F
  // by the same arithmetic, which is why the length has to be checked as well as the bits.
  const Case cases[] = {
      {"an e with an acute", {0xC3, 0xA9}, 0x00E9},
      {"a pound sign", {0xC2, 0xA3}, 0x00A3},
      {"a box corner", {0xE2, 0x95, 0x94}, 0x2554},
      {"a character beyond the first plane", {0xF0, 0x9F, 0x98, 0x80}, 0x1F600},
      {"cut short", {0xE2, 0x95}, std::nullopt},
      {"a letter where a continuation should be", {0xC3, 'x'}, std::nullopt},
      {"a slash written long", {0xC0, 0xAF}, std::nullopt},
      {"a three-byte character written long", {0xE0, 0x80, 0xAF}, std::nullopt},
      {"a surrogate", {0xED, 0xA0, 0x80}, std::nullopt},
      {"beyond U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, std::nullopt},
      {"a lone continuation", {0x82}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Character(c.bytes), c.character) << c.name;
}

TEST(CharacterSetTest, TypedCharactersComeToTheirPlainLetters) {
  struct Case {
    char32_t character;
    std::optional<char> key;
  };
  const Case cases[] = {
      {U'e', 'e'},      {0x00E9, 'e'},      {0x00FC, 'u'}, {0x00A3, 'L'},
      {0x00C8, 'E'},    // not in the PC set, a Latin letter all the same
      {0x00F8, 'o'},    {0x2554, '+'},      {0x20AC, std::nullopt},  // the euro sign: no look-alike
      {0x1F600, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(lookAlikeOf(c.character), c.key) << static_cast<long>(c.character);
}

TEST(CharacterSetTest, Utf8TextComesToItsPlainLetters) {
  EXPECT_EQ(plainLetters("Caf\u00E9 \u00FCber \u00A31"), "Cafe uber L1");
  // A character without a look-alike is dropped with nothing put in its place, so the euro sign
  // leaves just the 5.
  EXPECT_EQ(plainLetters("\u20AC5 \U0001F600!"), "5 !");
}

}  // namespace
}  // namespace bm2
