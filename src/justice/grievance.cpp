/*
 * Takes one accusation from a subject and appends it to the docket. The docket is read first, and
 * a full court or a case of the player's own turns him away before he types a word. Then come the
 * name of the accused, the check against the roll and the four lines of testimony. The docket is
 * written once, after the last answer is agreed, so leaving at an earlier question adds no case.
 */
#include "justice/grievance.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "door/exit_path.h"
#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "justice/court_parties.h"
#include "justice/court_records.h"
#include "text/clean_text.h"
#include "state/roll.h"
#include "state/move_budget.h"

namespace bm2 {
namespace {

// The court hears only so many cases at a time.
constexpr std::size_t kDocketLimit = 3;
constexpr std::size_t kLongestAccused = 36;
constexpr std::size_t kLongestCourtLine = kCourtLineWidth - 1;
// What the day's moves and jousts come to when the guards throw a noble out.
constexpr std::uint16_t kJoustsSpent = 12;

// What one player typed for others to read: no control characters.
std::string typedLine(RunState& rs, std::size_t most) { return cleanPlayerText(readLine(rs, most)); }

void tooManyWrongdoers(RunState& rs) {
  showSection(rs, Library::Second, "OLDGUARD", false);
  setColour(rs, 13);
  write(rs, "\n");
  writeFormatted(rs, "Alas, m'%s, there are too many wrongdoers awaiting judgement.\n", {rs.titleWord});
  writeFormatted(rs, "%s cannot grant thee an audience today.\n", {rs.monarchTitledName});
  write(rs, "Perhaps thou wouldst have better luck upon the morrow.\n");
  setColour(rs, 15);
  pressAKey(rs);
}

void oneCaseAtATime(RunState& rs) {
  write(rs, "\n");
  showSection(rs, Library::Second, "OLDGUARD", false);
  setColour(rs, 14);
  write(rs, "\n");
  showSection(rs, Library::Second, "WHINER", false);
  pressAKey(rs);
  setColour(rs, 15);
}

// The name of the accused, with LORD or LADY before it; empty to withdraw.
std::string nameTheAccused(RunState& rs) {
  for (;;) {
    std::string typed = typedLine(rs, kLongestAccused);
    if (typed.empty()) return typed;
    // Five characters take in the space after the title, and case does not matter: "lady Ann"
    // passes, "Ladyann" is asked for again.
    const std::string title = upperCase(std::string_view(typed).substr(0, 5));
    if (title == "LORD " || title == "LADY ") return typed;
    setColour(rs, 13);
    write(rs, "Only a LORD or LADY can be tried in this court!  Try again!");
    write(rs, "\n");
    setColour(rs, 15);
  }
}

void noSuchNoble(RunState& rs) {
  setColour(rs, 13);
  showSection(rs, Library::Second, "NOSUCH", false);
  setColour(rs, 15);
  write(rs, "\n");
  writeCentred(rs, "You are dragged out of the hall, your fine cloak becoming soiled and worn.\n");
  write(rs, "\n");
  pressAKey(rs);
}

// Takes the purse and the rest of the day before waiting for a key, then leaves through exitPath.
// The caller has no return after this call, so it counts on exitPath not coming back.
void accuseThyself(RunState& rs) {
  const bool lord = (rs.player.flags & kMaleFlag) != 0;
  const std::string_view him = lord ? "him" : "her";
  const std::string_view his = lord ? "his" : "her";
  write(rs, "\n\n\n");
  setColour(rs, 13);
  writeCentred(rs, "WHAT!!!  Thou accuseth THYSELF of a CRIME?  GUARDS!  Remove this");
  writeCentred(rs, fill("imbecile from the court and relieve %s of %s purse!", {him, his}));
  writeCentred(rs, fill("Then remove %s from my kingdom for the rest of the day!", {him}));
  setColour(rs, 15);
  write(rs, "\n");

  rs.player.movesUsed = kSubjectMoves;  // his day is spent
  rs.player.joustsToday = kJoustsSpent;
  Player& monarch = monarchRecord(rs);
  // A purse that would pass what 32 bits hold stays full instead of wrapping.
  const std::int64_t crown = std::int64_t{monarch.purse} + rs.player.purse;
  // For example, a crown purse of 2,147,483,600 and a noble's 100 give 2,147,483,647, and the last
  // 53 gold are lost.
  monarch.purse = static_cast<std::int32_t>(std::min<std::int64_t>(crown, std::numeric_limits<std::int32_t>::max()));
  rs.player.purse = 0;
  pressAKey(rs);
  exitPath(rs);
}

// The four lines of the accusation, agreed; nothing when the accuser loses
// courage and types EXIT.
std::optional<CourtLines> stateTheGrievance(RunState& rs) {
  for (;;) {
    write(rs, "\n\n");
    writeCentred(rs, "Now state thy grievance.  Remember, no more than 4 lines of 75 characters!");
    writeCentred(rs, "Type EXIT in capitals at the beginning of the line if thou losest courage!");
    write(rs, "\n");
    // Declared inside the loop, so answering n at the review starts again from fresh lines.
    CourtLines grievance;
    for (std::size_t i = 0; i < grievance.size(); ++i) {
      writeFormatted(rs, "%c: ", {static_cast<int>('1' + i)});
      grievance[i] = typedLine(rs, kLongestCourtLine);
      write(rs, "\n");
      // The whole line must be this word, in capitals or not: "exit" withdraws, while "exit the
      // hall" is kept as testimony.
      if (upperCase(grievance[i]) == "EXIT") {
        write(rs, "\n\n");
        showSection(rs, Library::Second, "SHAMED", false);
        pressAKey(rs);
        return std::nullopt;
      }
    }
    write(rs, "\n");
    write(rs, "Here is thy accusation to review :\n");
    for (const std::string& line : grievance) writeCentred(rs, line);
    write(rs, "              Is this okay? ");
    if (getHotKey(rs, "yn") == 'y') return grievance;
  }
}

}  // namespace

void fileGrievance(RunState& rs) {
  clearScreen(rs);
  write(rs, "\n");
  writeCentred(rs, fill("You attend the court of %s clad in finery", {rs.monarchTitledName}));
  writeCentred(rs, fill("and looking quite resplendent!  You demand an audience with the %s.", {rs.monarchTitleWord}));
  write(rs, "\n");

  const std::optional<std::vector<DocketRecord>> docket = readDocket(rs);
  // No docket at all is a failure, unlike an empty one, which goes on to the hall. The lines below
  // use the docket without another test, so fatalStop must not return.
  if (!docket) {
    reportFailedOpen(rs, "docket.bml");
    fatalStop(rs);
  }
  // Tested before the player's own case, so one who has a case among three waiting is told that
  // the court is full.
  if (docket->size() >= kDocketLimit) {
    tooManyWrongdoers(rs);
    return;
  }
  const std::string accuser = titledName(rs.player);
  // An exact match is enough here, because the accuser is stored below from the same titledName
  // and is not typed by hand.
  if (std::any_of(docket->begin(), docket->end(), [&](const DocketRecord& c) { return c.accuser == accuser; })) {
    oneCaseAtATime(rs);
    return;
  }

  setColour(rs, 10);
  showSection(rs, Library::Main, "HALL", false);
  setColour(rs, 13);
  showSection(rs, Library::Main, "GRIPE", true);
  setColour(rs, 15);

  const std::string accused = nameTheAccused(rs);
  if (accused.empty()) return;
  // Compared without regard to case because the accused is typed. It must come before the roll
  // lookup, which could otherwise take the player for an ordinary accused.
  if (equalsIgnoringCase(accused, accuser)) accuseThyself(rs);
  if (!nobleNamed(rs, accused)) {
    noSuchNoble(rs);
    return;
  }

  const std::optional<CourtLines> grievance = stateTheGrievance(rs);
  if (!grievance) return;
  write(rs, "\n");
  DocketRecord filed;
  filed.stageDay = courtDay(rs);
  // Marks the case as new. The monarch's court goes by this field alone when it decides whether to
  // offer dismissal or prosecution.
  filed.voteDay = kFiled;
  // Kept as typed, capitals included, so later lookups of the accused must not depend on case.
  filed.accused = accused;
  filed.accuser = accuser;
  filed.grievance = *grievance;
  if (!appendDocketRecord(rs, filed)) {
    reportFailedOpen(rs, "docket.bml");
    fatalStop(rs);
  }

  write(rs, "\n");
  setColour(rs, 13);
  writeCentred(rs, "I will consider thy grievance during my next visit!  Now away with thee!");
  write(rs, "\n");
  setColour(rs, 15);
  writeFormatted(rs, "You %s deeply and are escorted courteously but promptly from the\n",
                 {accuser.starts_with("Lord ") ? "bow" : "curtsy"});
  showSection(rs, Library::Second, "MUTTERING", false);
  write(rs, "\n");
  pressAKey(rs);
}

}  // namespace bm2
