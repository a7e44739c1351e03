/*
 * Runs the sysop tool's letters and docket commands in this process on a kingdom in a temporary
 * directory and compares the whole printed text. The record files are written with the game's own
 * encoders, the command runs, and a second, untouched kingdom then shows what is printed when
 * those files are absent. The kingdom with records in it is held by another file layer from the
 * start of the test to its end, so the commands have to answer without needing the hold
 * themselves.
 */
#include <gtest/gtest.h>

#include "door/kingdom_hold.h"
#include "justice/court_records.h"
#include "messages/message.h"
#include "platform/file_layer.h"
#include "sysop/docket_view.h"
#include "sysop/kingdom_fixture.h"
#include "sysop/letters_view.h"
#include "text/dates.h"

namespace bm2 {
namespace {

using sysop_fixture::asString;
using sysop_fixture::PeopledKingdom;
using sysop_fixture::sysop;
using sysop_fixture::ToolRun;

// The letters go one after another through a single writer into one buffer, in the order given, so
// the test can compare the file with this same text after the command has run.
std::string lettersFile(const std::vector<Message>& letters) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (const Message& letter : letters) encodeMessage(out, letter);
  return asString(bytes);
}

// A caller holds the kingdom: the commands that only read still answer.
struct HeldKingdom : PeopledKingdom {
  // The base has already written the kingdom when this body runs, so the directory for the in-use
  // file exists. EXPECT is used because ASSERT returns from the function, which a constructor does
  // not allow.
  HeldKingdom() { EXPECT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile)); }
  // Kept as a member so that the hold lasts as long as the kingdom. It is destroyed before the
  // base's directory is.
  PosixFileLayer caller;
};

TEST(LettersViewTest, ShowsEveryLetterThePigeonsBringHimAndNoOther) {
  HeldKingdom kingdom;
  // The second letter is for Lord Sir John, which leaves 4 of the 5: one to her usual name, one to
  // her name under another title and in capitals, and two to public addresses. The first letter
  // has an empty line between two written ones, and the expected text drops it.
  const std::string file = lettersFile({
      {"Lady Morgana", "12/20/26", {"Thy roads are watched.", "", "Beware.", ""}, "Lord Sir John"},
      {"Lord Sir John", "12/20/26", {"Not hers.", "", "", ""}, "Lady Morgana"},
      {"QUEEN MORGANA", "12/21/26", {"Long may she reign.", "", "", ""}, "The Town Crier"},
      {"My Subjects", "12/22/26", {"Taxes rise.", "", "", ""}, "King Arthur the Impotent"},
      {"PUBLIC NOTICE", "12/23/26", {"The board is down on Sunday.", "", "", ""}, "The Sysop"},
  });
  kingdom.dir.write("bm2/messages.bml", file);
  const ToolRun run = sysop({"letters", kingdom.where(), "morg"});
  EXPECT_EQ(run.exitCode, 1);  // a part of a word is no name
  const ToolRun morgana = sysop({"letters", kingdom.where(), "Morgana"});
  EXPECT_EQ(morgana.exitCode, 0) << morgana.err;
  EXPECT_EQ(morgana.out,
            "Letters for Lady Morgana (Morgan Fay): 4\n"
            "  12/20/26 to Lady Morgana from Lord Sir John\n"
            "    Thy roads are watched.\n"
            "    Beware.\n"
            "  12/21/26 to QUEEN MORGANA from The Town Crier\n"
            "    Long may she reign.\n"
            "  12/22/26 to My Subjects from King Arthur the Impotent\n"
            "    Taxes rise.\n"
            "  12/23/26 to PUBLIC NOTICE from The Sysop\n"
            "    The board is down on Sunday.\n");
  // A command that only reads must leave the file as it was, byte for byte.
  EXPECT_EQ(kingdom.dir.read("bm2/messages.bml"), file);

  PeopledKingdom quiet;  // no letters file at all
  // Fay comes from the caller's name, Morgan Fay, and not from the noble's, so either one finds
  // her.
  EXPECT_EQ(sysop({"letters", quiet.where(), "Fay"}).out, "Letters for Lady Morgana (Morgan Fay): 0\n");
}

TEST(DocketViewTest, ShowsTheOpenCasesAtTheirStagesAndTheVerdicts) {
  HeldKingdom kingdom;
  const auto day = [](const char* date) { return static_cast<std::int16_t>(dayNumber(date)); };
  // The accused comes first and the accuser second: this record prints as Lord Sir John accusing
  // Lady Morgana.
  DocketRecord filed{day("12/20/26"), kFiled, "Lady Morgana", "Lord Sir John", {"She stole my horse."}};
  DocketRecord awaiting{day("12/21/26"), kProsecuted, "Lord Sir John", "Lady Morgana", {"He hired thugs."}};
  awaiting.statement = {"The crown will hear it.", "", "", ""};
  // Copied from the awaiting case, so its stage is still kProsecuted. The vote day, the defence
  // and the votes are what make it print as a case before the peers.
  DocketRecord voting = awaiting;
  voting.voteDay = day("12/24/26");
  voting.defence = {"I did no such thing.", "", "", ""};
  voting.guiltyVotes = 2;
  voting.innocentVotes = 1;
  kingdom.dir.write("bm2/docket.bml", asString(encodeDocket({filed, awaiting, voting})));
  // The verdict carries the whole filed case, so its crown and defence still print as pending.
  const JudgmentRecord closed{filed, "12/19/26", "a fine of 100 gold", "", "guilty"};
  kingdom.dir.write("bm2/judgment.bml", asString(encodeJudgments({closed})));

  const ToolRun run = sysop({"docket", kingdom.where()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Open cases: 3\n"
            "  Lord Sir John accuses Lady Morgana\n"
            "     grievance:\n       She stole my horse.\n"
            "     the crown:\n       pending\n"
            "     the defence:\n       pending\n"
            "     filed 12/20/26; the crown has not taken it up\n"
            "  Lady Morgana accuses Lord Sir John\n"
            "     grievance:\n       He hired thugs.\n"
            "     the crown:\n       The crown will hear it.\n"
            "     the defence:\n       pending\n"
            "     prosecuted 12/21/26; the defence is awaited\n"
            "  Lady Morgana accuses Lord Sir John\n"
            "     grievance:\n       He hired thugs.\n"
            "     the crown:\n       The crown will hear it.\n"
            "     the defence:\n       I did no such thing.\n"
            "     the peers vote on 12/24/26: 2 guilty, 1 innocent so far\n"
            "Verdicts: 1\n"
            "  Lord Sir John accuses Lady Morgana\n"
            "     grievance:\n       She stole my horse.\n"
            "     the crown:\n       pending\n"
            "     the defence:\n       pending\n"
            "     12/19/26: guilty; a fine of 100 gold\n");

  PeopledKingdom quiet;  // a court that has heard nothing
  // The fixture writes neither docket.bml nor judgment.bml; both counts must come out as 0.
  EXPECT_EQ(sysop({"docket", quiet.where()}).out, "Open cases: 0\nVerdicts: 0\n");
}

}  // namespace
}  // namespace bm2
