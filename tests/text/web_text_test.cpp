/*
 * Pins down what the JSON and HTML writers put out for awkward text. A table gives the expected
 * form of each text from jsonString, which adds the surrounding quotes, and from htmlText, which
 * adds none. A second test sends all 256 byte values through both, and the last checks the layout
 * JsonWriter gives to nested values.
 */
#include "text/web_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bm2 {
namespace {

using namespace std::string_literals;

// The names and notices a hostile player or a careless sysop could leave.
struct Case {
  std::string_view name;
  std::string text;
  std::string json;
  std::string html;
};
const Case kHostileTexts[] = {
    {"a plain name", "Lord Gawain", R"("Lord Gawain")", "Lord Gawain"},
    {"a script tag", "<script>alert(1)</script>", R"("<script>alert(1)</script>")",
     "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"a reference already escaped", "&amp;", R"("&amp;")", "&amp;amp;"},
    {"both quotes", "Sir \"Bold\" O'Hara", R"("Sir \"Bold\" O'Hara")", "Sir &quot;Bold&quot; O&#39;Hara"},
    {"a backslash", "C:\\BBS", R"("C:\\BBS")", "C:\\BBS"},
    {"an escape sequence", "\x1b[2J\x1b[31mRed", R"("\u001b[2J\u001b[31mRed")",
     "\xEF\xBF\xBD[2J\xEF\xBF\xBD[31mRed"},
    {"a line break, a tab, a bell, a nul and a delete", "a\nb\tc\ad"s + '\0' + "\x7f",
     R"("a\u000ab\u0009c\u0007d\u0000\u007f")", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"PC characters above 127", "Caf\x82 \xB1\xDB", "\"Caf\xC3\xA9 \xE2\x96\x92\xE2\x96\x88\"",
     "Caf\xC3\xA9 \xE2\x96\x92\xE2\x96\x88"},
    {"a name of 31 characters", "Queen <b>&Guinevere\"'</b>xxxxx", R"("Queen <b>&Guinevere\"'</b>xxxxx")",
     "Queen &lt;b&gt;&amp;Guinevere&quot;&#39;&lt;/b&gt;xxxxx"},
    {"nothing at all", "", R"("")", ""},
};

TEST(WebTextTest, HostileTextsAreEscapedForJsonAndHtml) {
  for (const Case& c : kHostileTexts) {
    EXPECT_EQ(jsonString(c.text), c.json) << c.name;
    EXPECT_EQ(htmlText(c.text), c.html) << c.name;
  }
}

TEST(WebTextTest, NoEscapedTextCanOpenATagOrEndAString) {
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const std::string html = htmlText(everyByte);
  for (const char c : {'<', '>', '"', '\''}) EXPECT_EQ(html.find(c), std::string::npos) << c;
  const std::string json = jsonString(everyByte);
  // Between its own quotes, every quote is escaped and no control is left.
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    // Without the cast, bytes above 127 would compare as negative where char is signed.
    EXPECT_GE(static_cast<unsigned char>(json[i]), 0x20) << i;
    // Looking one byte back is enough for this input: the quote, 0x22, follows '!', 0x21, so a
    // backslash before it can only be its escape.
    if (json[i] == '"') {
      EXPECT_EQ(json[i - 1], '\\') << i;
    }
  }
}

TEST(WebTextTest, JsonWriterIndentsNestedValuesAndSeparatesThem) {
  JsonWriter out;
  out.beginObject()
      .key("version").number(1)
      .key("monarch").beginObject().key("name").text("King <Arthur>").key("crowned").null().endObject()
      .key("rankings").beginArray().number(-5).boolean(true).endArray()
      .key("notices").beginArray().endArray()
      .endObject();
  EXPECT_EQ(out.finish(),
            "{\n"
            "  \"version\": 1,\n"
            "  \"monarch\": {\n"
            "    \"name\": \"King <Arthur>\",\n"
            "    \"crowned\": null\n"
            "  },\n"
            "  \"rankings\": [\n"
            "    -5,\n"
            "    true\n"
            "  ],\n"
            "  \"notices\": []\n"
            "}\n");
}

}  // namespace
}  // namespace bm2
