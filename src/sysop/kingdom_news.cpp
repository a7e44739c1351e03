/*
 * Writes the kingdom's news as a bulletin, in colour or plain, for wide or narrow screens.
 * kingdomNews sets the order: title, day, monarch, ranking, notices. NewsWriter collects it all as
 * text with bare line feeds, and finish() makes the line ends CR LF in one pass. Players' own
 * texts go through said() before they reach a line.
 */
#include "sysop/kingdom_news.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "door/line_width.h"
#include "text/clean_text.h"
#include "text/fill.h"

namespace bm2 {
namespace {

// The bulletins' colours: the title red, headings blue, the nobles yellow.
constexpr std::string_view kTitleColour = "\033[0;1;31;40m";
constexpr std::string_view kHeadingColour = "\033[0;1;34;40m";
constexpr std::string_view kNobleColour = "\033[0;1;33;40m";
constexpr std::string_view kNoticeColour = "\033[0;37;40m";
constexpr std::string_view kPlainColour = "\033[0m";

class NewsWriter {
 public:
  explicit NewsWriter(NewsStyle style) : style_(style) {}

  // Added straight to the text and not through line(), so a colour code never counts towards the
  // width.
  void colour(std::string_view code) {
    if (style_.ansi) text_ += code;
  }

  // One line of text, broken at blanks where it would pass the width.
  void line(std::string_view text) {
    // A new ScreenLine each time, so the count of columns starts afresh with every line.
    ScreenLine fresh;
    text_ += fitToWidth(fresh, text, style_.width);
    text_ += '\n';
  }

  void centred(std::string_view text) {
    // At width 80 the 17 letters of "NEWS OF THE REALM" get a margin of (80 - 17) / 2 = 31. A text
    // wider than the screen would give a negative margin, which max() turns to 0 before the cast
    // to an unsigned size.
    const int margin = std::max(0, (style_.width - static_cast<int>(text.size())) / 2);
    line(std::string(static_cast<std::size_t>(margin), ' ') + std::string(text));
  }

  bool wide() const { return style_.width >= kWideLine; }

  // CR LF throughout, as a logon display and a Gopher client want them.
  std::string finish() {
    colour(kPlainColour);
    std::string out;
    // Room for one added CR in every 16 characters; a text with shorter lines merely makes the
    // string grow.
    out.reserve(text_.size() + text_.size() / 16);
    for (const char c : text_) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

 private:
  NewsStyle style_;
  std::string text_;
};

// A text someone wrote, as the game shows it to another caller: nothing in
// it can reach the terminal as a control or a colour.
std::string said(std::string_view text) { return cleanPlayerText(text); }

std::string fiefsText(unsigned fiefs) { return fiefs == 1 ? "1 fief" : std::to_string(fiefs) + " fiefs"; }

void nobles(NewsWriter& out, const PublicKingdom& kingdom) {
  out.colour(kHeadingColour);
  out.line("The head of the royal pecking order:");
  out.colour(kNobleColour);
  const std::size_t shown = std::min(kingdom.rankings.size(), kNewsNobles);
  for (std::size_t i = 0; i < shown; ++i) {
    const PublicRank& rank = kingdom.rankings[i];
    const std::string where = rank.inCamelot ? "In Camelot" : "Questing";
    if (out.wide()) {
      // The columns before the fiefs take 66 places, and "In Camelot" exactly fills its 10. The
      // narrow form spreads the same facts over two lines.
      out.line(fill("%2d. %-36s %11ld  %-10s  %s",
                    {static_cast<int>(i + 1), said(rank.name), static_cast<long>(rank.wealth), where, fiefsText(rank.fiefs)}));
    } else {
      out.line(fill("%d. %s", {static_cast<int>(i + 1), said(rank.name)}));
      out.line(fill("   %ld, %s, %s", {static_cast<long>(rank.wealth), where, fiefsText(rank.fiefs)}));
    }
  }
}

void notices(NewsWriter& out, const PublicKingdom& kingdom) {
  if (kingdom.notices.empty()) return;
  out.line("");
  out.colour(kHeadingColour);
  out.line("The latest public notices:");
  out.colour(kNoticeColour);
  // Starts so that the last kNewsNotices are shown, taking the min first so the unsigned
  // subtraction cannot wrap. With a limit of 5, 12 notices would start at index 7 and 3 notices at
  // index 0.
  const std::size_t from = kingdom.notices.size() - std::min(kingdom.notices.size(), kNewsNotices);
  for (std::size_t i = from; i < kingdom.notices.size(); ++i) {
    const PublicNotice& notice = kingdom.notices[i];
    std::vector<std::string> words;
    // Tested after cleaning, since a line can be left empty by it and would then print as a blank.
    for (const std::string& text : notice.lines)
      if (!said(text).empty()) words.push_back(said(text));
    // Wide, the words stand beside the date; narrow, under it.
    const std::string indent = out.wide() ? "          " : "";
    // The date padded to 8 and two blanks make 10 columns, the same as `indent`, so later lines
    // stand under the first. A longer date would push its own line out of step.
    std::string lead = out.wide() ? fill("%-8s  ", {said(notice.date)}) : indent;
    // The date gets its own line on a narrow screen, and also on a wide one when there are no
    // words for it to stand beside.
    if (!out.wide() || words.empty()) out.line(said(notice.date));
    for (const std::string& text : words) {
      out.line(lead + text);
      // The date leads the first line only; the rest get blanks, or nothing when narrow.
      lead = indent;
    }
    out.line(indent + "-- " + said(notice.from));
  }
}

}  // namespace

std::string kingdomNews(const PublicKingdom& kingdom, NewsStyle style) {
  NewsWriter out(style);
  out.colour(kTitleColour);
  out.centred(out.wide() ? "BRANDMERE! II  --  NEWS OF THE REALM" : "NEWS OF THE REALM");
  out.colour(kHeadingColour);
  out.centred(kingdom.kingdomDay.empty() ? std::string(kNoDayYet) : "The kingdom's day: " + said(kingdom.kingdomDay));
  out.colour(kNoticeColour);
  out.line("");
  out.line(said(kingdom.monarch) + " wears the crown" + (kingdom.crowned ? ", crowned on " + said(*kingdom.crowned) : "") +
           ".");
  out.line("");
  nobles(out, kingdom);
  notices(out, kingdom);
  return out.finish();
}

}  // namespace bm2
