// The kingdom published: nobles named and public notices written by the
// input (names split at each '|', then after a '#' the notices, each its
// sender and four lines split at '|' too) come back out
// of kingdom.json and index.html as the same texts every caller sees on
// the game's screens, in the pecking order's order, and the news keeps
// within 40 and 80 columns.

#include <algorithm>
#include <cctype>

#include "door/line_width.h"
#include "fuzz/fuzz_target.h"
#include "messages/message.h"
#include "sysop/kingdom_json.h"
#include "sysop/kingdom_news.h"
#include "sysop/kingdom_page.h"
#include "sysop/public_kingdom.h"
#include "sysop/web_readers.h"
#include "text/clean_text.h"

using namespace bm2;

namespace {

// One fixed date serves the nobles, the notices, the ruler and the gathering, so a replayed input
// always meets the same day.
constexpr const char* kToday = "12/22/26";

// Counts the columns of each line and stops at the first character past `width`: at 40 the 40th
// passes and the 41st fails. Each byte outside an escape sequence or line end takes one column.
void requireWithin(const std::string& news, int width) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < news.size(); ++i) {
    // An escape sequence takes no column. The inner loop stops on its closing letter and the outer
    // step passes it, so ESC [ 1 m adds nothing.
    if (news[i] == '\x1b') {
      while (i < news.size() && !std::isalpha(static_cast<unsigned char>(news[i]))) ++i;
      continue;
    }
    if (news[i] == '\r' || news[i] == '\n') {
      column = 0;
      continue;
    }
    fuzz::require(static_cast<unsigned char>(news[i]) >= 32, "a control character in the news");
    fuzz::require(++column <= static_cast<std::size_t>(width), "a line of the news wider than its screen");
  }
}

}  // namespace

BM2_FUZZ_HARNESS(publish) {
  // Only the first '#' divides, so a later one stays in the notices' text.
  const std::vector<std::string_view> halves = fuzz::split(fuzz::asText(input), "#", 2);
  const std::vector<std::string_view> named = fuzz::split(halves.empty() ? "" : halves[0], "|", 55);
  const std::vector<std::string_view> pieces =
      halves.size() > 1 ? fuzz::split(halves[1], "|", 200) : std::vector<std::string_view>{};
  const std::size_t names = named.size();
  GameData data;
  for (std::size_t i = 0; i < names; ++i) {
    Player noble = newPlayer("Caller", named[i], true, false, i % 2 == 0, kToday);
    // The purse follows from the name's length and stays below 5000: five characters give 4885,
    // six give 862 (5862 less 5000). Names of equal length get equal purses.
    noble.purse = static_cast<std::int32_t>(named[i].size() * 977 % 5000);
    // The last name becomes the caller, who is kept in data.player and not among data.players.
    if (i + 1 == names) {
      data.player = noble;
    } else {
      data.players.push_back(noble);
    }
  }
  if (names == 0) data.player = newPlayer("Caller", "", true, false, true, kToday);
  // The crown comes after the names, since assigning data.player would wipe the flag. Flag and
  // reference must point to the same noble.
  data.player.flags |= kMonarchFlag;
  data.monarch = MonarchRef::currentPlayer();

  // The notices go through their file's codec, as the game keeps them.
  std::vector<std::uint8_t> file;
  RecordWriter out(file);
  // Five pieces make a notice, and a short last group leaves its remaining lines empty: seven
  // pieces give one full notice and one with a sender and a single line.
  for (std::size_t i = 0; i < pieces.size(); i += 5) {
    Message notice{"PUBLIC NOTICE", kToday, {}, std::string(pieces[i])};
    for (std::size_t line = 0; line < 4 && i + 1 + line < pieces.size(); ++line)
      notice.lines[line] = std::string(pieces[i + 1 + line]);
    encodeMessage(out, notice);
  }
  const std::vector<Message> letters = decodeLettersFile(file);
  const std::vector<MonarchRecord> rulers = {{titledName(data.player), kToday}};
  // The texts in `kingdom` are the measure from here on, not the raw input, so what naming, codec
  // and gathering do to a text beforehand counts as no change.
  const PublicKingdom kingdom = gatherPublicKingdom(data, rulers, letters, kToday);

  const std::optional<testing::Json> json = testing::JsonReader::read(kingdomJson(kingdom));
  fuzz::require(json.has_value(), "kingdom.json is no JSON");
  const std::string page = kingdomPage(kingdom);
  const std::vector<std::string> cells = testing::elementsOpenedBy(page, "<td class=\"name\">");
  // The counts are settled before the loop indexes the cells. The nobles' cells come first, in
  // ranking order, and the rulers' follow.
  fuzz::require(cells.size() == kingdom.rankings.size() + kingdom.rulers.size(), "a name cell more or less");
  fuzz::require((*json)["rankings"].items.size() == kingdom.rankings.size(), "a noble more or less in the JSON");
  for (std::size_t i = 0; i < kingdom.rankings.size(); ++i) {
    const std::string& shown = kingdom.rankings[i].name;
    // Cleaning a published name once more must leave it alone.
    fuzz::require(shown == cleanPlayerText(shown), "a name not as the game shows it");
    fuzz::require((*json)["rankings"][i]["name"].text == shown, "a name changed on its way through the JSON");
    const std::optional<std::vector<std::string>> text = testing::pageText(cells[i]);
    fuzz::require(text && text->size() == 1 && text->front() == shown, "a name changed on its way through the page");
  }
  const std::vector<std::string> lines = testing::elementsOpenedBy(page, "<p class=\"lines\">");
  fuzz::require(lines.size() == kingdom.notices.size() && (*json)["notices"].items.size() == lines.size(),
                "a notice more or less");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PublicNotice& notice = kingdom.notices[i];
    const std::optional<std::vector<std::string>> text = testing::pageText(lines[i], true);
    fuzz::require(text.has_value(), "a notice's lines hold markup");
    for (std::size_t line = 0; line < 4; ++line) {
      fuzz::require((*json)["notices"][i]["lines"][line].text == notice.lines[line], "a notice changed in the JSON");
      // The JSON must hold all four lines, while the page is compared for as many as pageText
      // returns.
      if (line < text->size()) fuzz::require((*text)[line] == notice.lines[line], "a notice changed on the page");
    }
    fuzz::require((*json)["notices"][i]["from"].text == notice.from, "a notice's sender changed in the JSON");
  }
  for (const int width : {kNarrowLine, kWideLine})
    for (const bool ansi : {false, true}) requireWithin(kingdomNews(kingdom, {width, ansi}), width);
}
