/*
 * Checks two small functions: one turns PC screen bytes into UTF-8, the other decides from locale
 * settings whether UTF-8 is spoken. Both are tested by tables of input and expected result.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace bm2 {
namespace {

TEST(PcArtTest, BytesAboveAsciiBecomeTheirPcCharactersInUtf8) {
  struct Case {
    std::string_view name;
    std::string_view pc;
    std::string_view utf8;
  };
  // Bytes below 0x80 pass unchanged, escape codes and 0x7F among them; the last byte, 0xFF,
  // becomes a no-break space.
  const Case cases[] = {
      {"a double frame", "\xC9\xCD\xBB\r\n\xC8\xCD\xBC", "\u2554\u2550\u2557\r\n\u255A\u2550\u255D"},
      {"shading and blocks", "\xB0\xB1\xB2\xDB\xDC\xDF", "\u2591\u2592\u2593\u2588\u2584\u2580"},
      {"the first and last", "\x80\xFF", "\u00C7\u00A0"},
      {"letters and signs", "\x81\x9C\xAB\xE1\xE3\xF8\xFD", "\u00FC\u00A3\u00BD\u00DF\u03C0\u00B0\u00B2"},
      {"colour sequences and text untouched", "\x1b[0;1;33;40mHail!\x7f", "\x1b[0;1;33;40mHail!\x7f"},
  };
  for (const Case& c : cases) EXPECT_EQ(pcArtAsUtf8(c.pc), c.utf8) << c.name;
}

TEST(PcArtTest, TheFirstLocaleSettingThatIsSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  };
  // LC_ALL comes before LC_CTYPE, and that before LANG. An empty setting counts as not set, so ""
  // lets "de_DE.UTF-8" decide, while a plain "C" in LC_ALL overrules a UTF-8 LANG. With nothing
  // set the answer is no.
  const Case cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", true}, {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "C", false},          {"C", nullptr, "en_GB.UTF-8", false},
      {"", "de_DE.UTF-8", "C", true},          {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(localeSpeaksUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace bm2
