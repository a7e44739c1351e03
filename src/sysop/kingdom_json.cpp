/*
 * Turns the public kingdom into one JSON object, written front to back through a JsonWriter. The
 * calls must nest exactly, since each begin stays open across statements until its own end.
 * Optional values are written as null, so a reader finds the same keys in every kingdom.
 */
#include "sysop/kingdom_json.h"

#include "state/run_state.h"
#include "text/web_text.h"

namespace bm2 {

std::string kingdomJson(const PublicKingdom& kingdom) {
  JsonWriter out;
  out.beginObject();
  out.key("version").number(kKingdomJsonVersion);
  out.key("game").text(std::string("Brandmere! II ") + kVersionText);
  out.key("made").text(kingdom.madeOn);
  out.key("kingdomDate");
  // An empty day means there is no date to give, and is written as null rather than as an empty
  // string.
  if (kingdom.kingdomDay.empty()) {
    out.null();
  } else {
    out.text(kingdom.kingdomDay);
  }

  // The object stays open after this chain: "crowned" still awaits its value, which the branches
  // below supply.
  out.key("monarch").beginObject().key("name").text(kingdom.monarch).key("crowned");
  if (kingdom.crowned) {
    out.text(*kingdom.crowned);
  } else {
    out.null();
  }
  out.endObject();

  out.key("rankings").beginArray();
  // The place is the position in `rankings` counted from one, so index 0 is written as place 1;
  // the list must arrive already ranked.
  for (std::size_t i = 0; i < kingdom.rankings.size(); ++i) {
    const PublicRank& rank = kingdom.rankings[i];
    out.beginObject()
        .key("place").number(static_cast<std::int64_t>(i + 1))
        .key("name").text(rank.name)
        .key("alias").boolean(rank.alias)
        .key("wealth").number(rank.wealth)
        .key("situation").text(rank.inCamelot ? "In Camelot" : "Questing")
        .key("fiefs").number(rank.fiefs)
        .endObject();
  }
  out.endArray();

  out.key("rulers").beginArray();
  for (const PublicReign& reign : kingdom.rulers)
    out.beginObject().key("name").text(reign.name).key("crowned").text(reign.crowned).key("reignDays").number(reign.days)
        .endObject();
  out.endArray();

  out.key("notices").beginArray();
  for (const PublicNotice& notice : kingdom.notices) {
    out.beginObject().key("date").text(notice.date).key("lines").beginArray();
    for (const std::string& line : notice.lines) out.text(line);
    out.endArray().key("from").text(notice.from).endObject();
  }
  out.endArray();
  out.endObject();
  return out.finish();
}

}  // namespace bm2
