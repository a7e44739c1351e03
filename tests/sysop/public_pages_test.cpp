// The three views of the public kingdom: kingdom.json, index.html and the
// day's news, on kingdoms whose nobles and notices were named to do harm.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "sysop/kingdom_json.h"
#include "sysop/kingdom_news.h"
#include "sysop/kingdom_page.h"
#include "sysop/web_readers.h"

namespace bm2 {
namespace {

using namespace std::string_literals;
using testing::Json;
using testing::JsonReader;

// Names a player or a sysop could leave in the records, each its own harm.
const std::vector<std::string> kHostileNames = {
    "Lord <script>alert(1)</script>",
    "Lady &amp; Co",
    "Lord \"Quoted\" O'Hara",
    "Lady \x1b[2J\x1b[5mBlink\x07\x01",
    "Queen Guinevere<b>&\"'the Fairest12345",  // 31 characters: a name field with no room for its end
    "Lord </td></tr></table><h1>",
    "Lady C:\\BBS\\Doors\\",
};

// Puts the hostile names wherever a name can stand: on the monarch, in the rankings, among the
// rulers and under a notice. Aliases fall on the odd places and the first noble alone is in
// Camelot, so a field read from the wrong row shows up.
PublicKingdom hostileKingdom() {
  PublicKingdom kingdom;
  kingdom.madeOn = "1/5/27";
  kingdom.kingdomDay = "1/4/27";
  kingdom.monarch = kHostileNames[0];
  kingdom.crowned = "12/25/26";
  for (std::size_t i = 0; i < kHostileNames.size(); ++i)
    kingdom.rankings.push_back({kHostileNames[i], i % 2 == 1, static_cast<std::int32_t>(9000 - 1000 * i), i == 0,
                                static_cast<unsigned>(i)});
  // The days agree with the dates: 358 from 1/1/26 to 12/25/26, then 11 more to madeOn, 1/5/27.
  kingdom.rulers = {{"King Arthur", "1/1/26", 358}, {kHostileNames[0], "12/25/26", 11}};
  // The first notice has a blank line between two full ones and another at its end, which the page
  // must treat differently; the second is blank throughout.
  kingdom.notices = {
      {"1/2/27", {"<b>Hear ye</b> & \"all\"", "", "line\x1b[31m three", ""}, "The Town Crier"},
      {"1/3/27", {"", "", "", ""}, "Lady &amp; Co"},
  };
  return kingdom;
}

// A realm at its limits: a full roll of 36-character names and figures at
// the ends of their range, notices filled to every field's width.
PublicKingdom widestKingdom() {
  PublicKingdom kingdom;
  kingdom.madeOn = "12/31/99";
  kingdom.kingdomDay = "12/31/99";
  // Six characters of title and thirty of name make the full 36.
  kingdom.monarch = "Queen " + std::string(30, 'W');
  // The letter follows the place, so the first six names differ, which the check for the top five
  // needs; they repeat from the 27th on. Even places get the highest figure and odd ones the
  // lowest, whose minus sign makes it the widest to print.
  for (int i = 0; i < 55; ++i)
    kingdom.rankings.push_back({"Queen " + std::string(30, static_cast<char>('A' + i % 26)), true,
                                i % 2 ? INT32_MIN : INT32_MAX, i % 3 == 0, 65535});
  // Each kind of line strains the layout in its own way: 40 characters with no space to break at,
  // 19 and 20 around a single space, 40 spaces, and one lone letter.
  for (int i = 0; i < 20; ++i)
    kingdom.notices.push_back(
        {"12/31/99", {std::string(40, 'x'), std::string(19, 'y') + " " + std::string(20, 'z'), std::string(40, ' '), "a"},
         std::string(36, 'F')});
  return kingdom;
}

// Writes the JSON, parses it again and compares the values, so the escaping is judged by what a
// reader gets back and not by how it is spelled.
TEST(PublicPagesTest, TheHostileNamesReadBackFromTheJsonAsTheyWereWritten) {
  const PublicKingdom kingdom = hostileKingdom();
  const std::optional<Json> json = JsonReader::read(kingdomJson(kingdom));
  ASSERT_TRUE(json) << kingdomJson(kingdom);
  EXPECT_EQ((*json)["version"].number, kKingdomJsonVersion);
  EXPECT_EQ((*json)["monarch"]["name"].text, kHostileNames[0]);
  EXPECT_EQ((*json)["monarch"]["crowned"].text, "12/25/26");
  const Json& rankings = (*json)["rankings"];
  ASSERT_EQ(rankings.items.size(), kHostileNames.size());
  for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
    // Places count from 1 while the array counts from 0.
    EXPECT_EQ(rankings[i]["place"].number, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(rankings[i]["name"].text, testing::asJsonReadsIt(kHostileNames[i])) << i;
    EXPECT_EQ(rankings[i]["alias"].boolean, i % 2 == 1);
    EXPECT_EQ(rankings[i]["situation"].text, i == 0 ? "In Camelot" : "Questing");
  }
  EXPECT_EQ((*json)["notices"][0]["lines"][0].text, "<b>Hear ye</b> & \"all\"");
  // The escape character survives the round trip in JSON, whereas the page has to replace it.
  EXPECT_EQ((*json)["notices"][0]["lines"][2].text, "line\x1b[31m three");
  EXPECT_EQ((*json)["notices"][1]["from"].text, "Lady &amp; Co");
  EXPECT_EQ((*json)["rulers"][1]["reignDays"].number, 11);
}

TEST(PublicPagesTest, TheHostileNamesAreTextOnThePageNeverMarkup) {
  const std::string page = kingdomPage(hostileKingdom());
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // The second search starts one character past the page's own heading, so it finds a heading only
  // if a name made one.
  EXPECT_EQ(page.find("<h1>", page.find("<h1>") + 1), std::string::npos) << "a name opened a heading";
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  const std::vector<std::string> cells = testing::elementsOpenedBy(page, "<td class=\"name\">");
  ASSERT_EQ(cells.size(), kHostileNames.size() + 2);  // the rankings, then the two rulers
  // Only the ranking cells are compared; the rulers' two cells come after them.
  for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
    const std::optional<std::vector<std::string>> text = testing::pageText(cells[i]);
    ASSERT_TRUE(text) << cells[i];
    EXPECT_EQ(text->at(0), testing::asPageShowsIt(kHostileNames[i]));
  }
  const std::vector<std::string> lines = testing::elementsOpenedBy(page, "<p class=\"lines\">");
  ASSERT_EQ(lines.size(), 2u);
  const std::optional<std::vector<std::string>> first = testing::pageText(lines[0], true);
  ASSERT_TRUE(first);
  // The blank line inside the notice is kept and the one at its end is dropped. The escape
  // character becomes U+FFFD, the three bytes EF BF BD, and the harmless rest of the sequence,
  // [31m, stays as text.
  EXPECT_EQ(*first, (std::vector<std::string>{"<b>Hear ye</b> & \"all\"", "", "line\xEF\xBF\xBD[31m three"}));
  EXPECT_EQ(lines[1], "") << "a notice of blank lines shows none";
}

TEST(PublicPagesTest, ThePageNeedsNothingFromElsewhere) {
  const std::string page = kingdomPage(hostileKingdom());
  // Even the bare word http is refused, so an address written as plain text would fail as well.
  // The hostile names take part: the first one holds <script and must not reach the page
  // unescaped.
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "href=", "url(", "@import", "http"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
}

// The crowned date is never set here, so the page's sentence must end at the crown, and the JSON
// must say null where a crowned monarch has a date. The empty lists are still expected to read as
// empty.
TEST(PublicPagesTest, AnEmptyRollOfRulersAndNoNoticesSayItInTheGamesWords) {
  PublicKingdom kingdom;
  kingdom.madeOn = kingdom.kingdomDay = "1/5/27";
  kingdom.monarch = "King Arthur the Impotent";
  kingdom.rankings.push_back({"King Arthur the Impotent", true, 5000, true, 0});
  const std::string page = kingdomPage(kingdom);
  EXPECT_NE(page.find("<p>No true king or queen has yet ascended the throne!</p>"), std::string::npos);
  EXPECT_NE(page.find("<p><span class=\"monarch\">King Arthur the Impotent</span> wears the crown.</p>"),
            std::string::npos);
  const std::optional<Json> json = JsonReader::read(kingdomJson(kingdom));
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["monarch"]["crowned"].kind, Json::Kind::Null);
  EXPECT_TRUE((*json)["rulers"].items.empty());
  EXPECT_TRUE((*json)["notices"].items.empty());
}

// Every line of the news, its colours left out, with its width.
std::vector<std::string> newsLines(const std::string& news) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < news.size(); ++i) {
    // Skips from the escape character to the letter that ends the sequence, and the loop's own
    // step then passes that letter. For ESC [0;1;33m all the characters up to and including the m
    // go uncounted.
    if (news[i] == '\x1b') {
      while (i < news.size() && !std::isalpha(static_cast<unsigned char>(news[i]))) ++i;
      continue;
    }
    if (news[i] == '\r') {
      // At the very end of the string news[i + 1] is the terminating null, so a final CR without
      // its LF fails here and reads nothing out of bounds.
      EXPECT_EQ(news[i + 1], '\n') << "a lone CR";
      continue;
    }
    if (news[i] == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    line += news[i];
  }
  // A line is stored only when its LF comes, so anything left over means the last line was not
  // ended.
  EXPECT_EQ(line, "") << "the news ends with its line";
  return lines;
}

// Tries eight sheets: two kingdoms, two widths, with and without colour. A line's size is its
// count of bytes, so one byte is taken for one column.
TEST(PublicPagesTest, TheNewsKeepsWithinFortyAndEightyColumns) {
  for (const PublicKingdom& kingdom : {hostileKingdom(), widestKingdom()}) {
    for (const int width : {40, 80}) {
      for (const bool ansi : {false, true}) {
        const std::string news = kingdomNews(kingdom, {width, ansi});
        for (const std::string& line : newsLines(news))
          EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << width << (ansi ? " ansi: " : ": ") << line;
        // Without colour this also proves that an escape character inside a name does not get
        // through.
        EXPECT_EQ(news.find('\x1b') != std::string::npos, ansi);
        // Twenty characters are enough to know the fifth noble by, and they fit whole on a line of
        // 40 columns.
        EXPECT_NE(news.find(kingdom.rankings[4].name.substr(0, 20)), std::string::npos);
        EXPECT_EQ(news.find(kingdom.rankings[5].name), std::string::npos) << "only the top five";
      }
    }
  }
}

// Pins the whole text, spaces included, at both widths. At 80 columns the 36 characters of the
// heading are centred behind 22 spaces, a noble takes one line, and notices hang from a margin of
// ten columns that holds the date. One fief is singular.
TEST(PublicPagesTest, TheNewsAtEightyColumns) {
  PublicKingdom kingdom;
  kingdom.madeOn = kingdom.kingdomDay = "1/5/27";
  kingdom.monarch = "Queen Enid";
  kingdom.crowned = "1/1/27";
  kingdom.rankings = {{"Queen Enid", false, 12000, true, 3}, {"Lord Gawain", true, 800, false, 1}};
  kingdom.notices = {{"1/4/27", {"Lord Gawain hath bought 10 knights", "", "", ""}, "The Town Crier"},
                     {"1/5/27", {"VIVA Queen Enid!", "Long may she reign.", "", ""}, "Congratulations!"}};
  EXPECT_EQ(kingdomNews(kingdom, {80, false}),
            "                      BRANDMERE! II  --  NEWS OF THE REALM\r\n"
            "                           The kingdom's day: 1/5/27\r\n"
            "\r\n"
            "Queen Enid wears the crown, crowned on 1/1/27.\r\n"
            "\r\n"
            "The head of the royal pecking order:\r\n"
            " 1. Queen Enid                                 12000  In Camelot  3 fiefs\r\n"
            " 2. Lord Gawain                                  800  Questing    1 fief\r\n"
            "\r\n"
            "The latest public notices:\r\n"
            "1/4/27    Lord Gawain hath bought 10 knights\r\n"
            "          -- The Town Crier\r\n"
            "1/5/27    VIVA Queen Enid!\r\n"
            "          Long may she reign.\r\n"
            "          -- Congratulations!\r\n");
  // At 40 columns the heading is shortened, each noble takes two lines and the date gets a line to
  // itself. The crown's sentence is 46 characters long, so it breaks after "on", at 38.
  EXPECT_EQ(kingdomNews(kingdom, {40, false}),
            "           NEWS OF THE REALM\r\n"
            "       The kingdom's day: 1/5/27\r\n"
            "\r\n"
            "Queen Enid wears the crown, crowned on\r\n"
            "1/1/27.\r\n"
            "\r\n"
            "The head of the royal pecking order:\r\n"
            "1. Queen Enid\r\n"
            "   12000, In Camelot, 3 fiefs\r\n"
            "2. Lord Gawain\r\n"
            "   800, Questing, 1 fief\r\n"
            "\r\n"
            "The latest public notices:\r\n"
            "1/4/27\r\n"
            "Lord Gawain hath bought 10 knights\r\n"
            "-- The Town Crier\r\n"
            "1/5/27\r\n"
            "VIVA Queen Enid!\r\n"
            "Long may she reign.\r\n"
            "-- Congratulations!\r\n");
}

}  // namespace
}  // namespace bm2
