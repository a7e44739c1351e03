/*
 * Builds the kingdom's web page as one string of HTML, with its style rules written inside it.
 * kingdomPage lays down the head and title, calls one helper for each section in the order a
 * reader meets them, and closes the page. The helpers append to the same string and close the tags
 * they open, so a section can be moved without upsetting its neighbours. Text taken from the
 * kingdom goes through htmlText where it is appended, while numbers and fixed words go in as they
 * are.
 */
#include "sysop/kingdom_page.h"

#include <string_view>

#include "text/web_text.h"

namespace bm2 {
namespace {

// The page's own look, inside it: a board's web server serves the one file.
constexpr std::string_view kStyle = R"(body{margin:0;background:#f5eedc;color:#2b1d0e;font:16px/1.45 Georgia,"Times New Roman",serif}
main{max-width:50rem;margin:0 auto;padding:.8rem 1rem 2rem}
h1{margin:.3rem 0 0;font-size:1.7rem;color:#7b1111}
h2{margin:1.6rem 0 .5rem;font-size:1.2rem;color:#2f2a7a;border-bottom:2px solid #b38f3d}
p{margin:.3rem 0}
.day{color:#5b4727}
.wide{overflow-x:auto}
table{width:100%;border-collapse:collapse}
th,td{padding:.3rem .45rem;text-align:left;vertical-align:top;border-bottom:1px solid #dccca4}
th{font-size:.8rem;letter-spacing:.04em;text-transform:uppercase;color:#5b4727}
.num{text-align:right;font-variant-numeric:tabular-nums}
.name,.lines,.from{overflow-wrap:anywhere}
tr.crown td{font-weight:bold}
ol.notices{margin:0;padding:0;list-style:none}
ol.notices li{margin:.6rem 0;padding:.5rem .8rem;background:#fffaee;border-left:4px solid #b38f3d}
.when{font-size:.85rem;color:#5b4727}
.from{font-style:italic}
footer{margin-top:2rem;font-size:.85rem;color:#5b4727}
@media (max-width:32rem){body{font-size:15px}main{padding:.5rem .6rem 1.5rem}th,td{padding:.25rem .3rem}})";

// Appends `escaped` just as it comes, so the caller must pass text that has been through htmlText,
// or fixed words and digits. An empty `kind` leaves the class attribute out altogether.
void cell(std::string& out, std::string_view kind, std::string_view escaped) {
  out += "<td";
  if (!kind.empty()) out += " class=\"" + std::string(kind) + "\"";
  out += ">";
  out += escaped;
  out += "</td>";
}

void crown(std::string& out, const PublicKingdom& kingdom) {
  out += "<section id=\"crown\">\n<h2>The crown</h2>\n<p><span class=\"monarch\">" + htmlText(kingdom.monarch) +
         "</span> wears the crown";
  // The roll of rulers may not hold this monarch's coronation; the sentence then ends after "wears
  // the crown", and the full stop below serves both forms.
  if (kingdom.crowned) out += ", crowned on <span class=\"crowned\">" + htmlText(*kingdom.crowned) + "</span>";
  out += ".</p>\n</section>\n";
}

void rankings(std::string& out, const PublicKingdom& kingdom) {
  out += "<section id=\"rankings\">\n<h2>Royal pecking order</h2>\n<div class=\"wide\"><table>\n"
         "<thead><tr><th scope=\"col\" class=\"num\">#</th><th scope=\"col\">Noble</th><th scope=\"col\">Alias</th>"
         "<th scope=\"col\" class=\"num\">Wealth</th><th scope=\"col\">Situation</th>"
         "<th scope=\"col\" class=\"num\">Fiefs</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < kingdom.rankings.size(); ++i) {
    const PublicRank& rank = kingdom.rankings[i];
    // The list begins with the monarch, so the first row alone gets the class that the style rules
    // set in bold. The place shown is the index plus one: entry 0 is printed as 1.
    out += i == 0 ? "<tr class=\"crown\">" : "<tr>";
    cell(out, "num", std::to_string(i + 1));
    cell(out, "name", htmlText(rank.name));
    cell(out, "alias", rank.alias ? "*" : "");
    cell(out, "num", std::to_string(rank.wealth));
    cell(out, "", rank.inCamelot ? "In Camelot" : "Questing");
    cell(out, "num", std::to_string(rank.fiefs));
    out += "</tr>\n";
  }
  out += "</tbody>\n</table></div>\n<p>* plays under a name other than the one the board knows.</p>\n</section>\n";
}

void rulers(std::string& out, const PublicKingdom& kingdom) {
  out += "<section id=\"rulers\">\n<h2>Rulers of Camelot</h2>\n";
  // An empty roll gets a sentence in place of a table with no rows. This branch closes the section
  // itself, since it returns before the closing tags at the end.
  if (kingdom.rulers.empty()) {
    out += "<p>No true king or queen has yet ascended the throne!</p>\n</section>\n";
    return;
  }
  out += "<div class=\"wide\"><table>\n<thead><tr><th scope=\"col\">Monarch</th><th scope=\"col\">Coronation</th>"
         "<th scope=\"col\" class=\"num\">Reign (days)</th></tr></thead>\n<tbody>\n";
  for (const PublicReign& reign : kingdom.rulers) {
    out += "<tr>";
    cell(out, "name", htmlText(reign.name));
    cell(out, "", htmlText(reign.crowned));
    cell(out, "num", std::to_string(reign.days));
    out += "</tr>\n";
  }
  out += "</tbody>\n</table></div>\n</section>\n";
}

void notices(std::string& out, const PublicKingdom& kingdom) {
  out += "<section id=\"notices\">\n<h2>Public notices</h2>\n";
  // As with the rulers, the early return has to close the section it opened.
  if (kingdom.notices.empty()) {
    out += "<p>No public notice stands this week.</p>\n</section>\n";
    return;
  }
  out += "<ol class=\"notices\">\n";
  for (const PublicNotice& notice : kingdom.notices) {
    out += "<li><p class=\"when\">" + htmlText(notice.date) + "</p><p class=\"lines\">";
    // A blank line between words is kept, as the crier wrote it; those after the last words are not.
    std::size_t lines = notice.lines.size();
    while (lines > 0 && notice.lines[lines - 1].empty()) --lines;
    // The break goes before each line but the first, so none is left hanging at the end. Lines
    // "Hear ye", "", "A feast" and "" give a count of 3 and print as "Hear ye<br><br>A feast". A
    // notice with four empty lines gives a count of 0 and an empty paragraph.
    for (std::size_t i = 0; i < lines; ++i) out += (i > 0 ? "<br>" : "") + htmlText(notice.lines[i]);
    out += "</p><p class=\"from\">" + htmlText(notice.from) + "</p></li>\n";
  }
  out += "</ol>\n</section>\n";
}

}  // namespace

std::string kingdomPage(const PublicKingdom& kingdom) {
  std::string out;
  // An estimate that saves regrowing the string, not a limit: 20 nobles and 3 notices reserve 4096
  // + 3200 + 900 = 8196 bytes, and a longer page still grows as it needs.
  out.reserve(4096 + 160 * kingdom.rankings.size() + 300 * kingdom.notices.size());
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Brandmere! II: the kingdom on " + htmlText(kingdom.madeOn) + "</title>\n<style>\n";
  out += kStyle;
  out += "\n</style>\n</head>\n<body>\n<main>\n<h1>The Kingdom of Brandmere</h1>\n<p class=\"day\">";
  // kNoDayYet is a string_view, so it is made a string to give both branches of the choice one
  // type.
  out += kingdom.kingdomDay.empty() ? std::string(kNoDayYet) : "The kingdom's day: " + htmlText(kingdom.kingdomDay);
  out += "</p>\n";
  crown(out, kingdom);
  rankings(out, kingdom);
  rulers(out, kingdom);
  notices(out, kingdom);
  out += "<footer><p>Made on <span class=\"made\">" + htmlText(kingdom.madeOn) + "</span> by Brandmere! II.</p></footer>\n"
         "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace bm2
