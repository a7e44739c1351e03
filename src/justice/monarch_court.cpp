/*
 * Holds the monarch's court by walking the docket and moving its cases on, one stage a visit. The
 * Hearing owns the working list and the place in it; the steps edit their own copy of a case and
 * hand it back through keep, or end it through close. The voteDay picks the path: a filed case is
 * dismissed or prosecuted, a prosecuted one waits for a defence, and one whose vote day has passed
 * gets its verdict. Judgment, penalty, letter and shortened docket are committed together, and
 * gold, places and belongings change only after that succeeds.
 */
#include "justice/monarch_court.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "door/input.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "justice/court_change.h"
#include "justice/court_letters.h"
#include "justice/court_parties.h"
#include "text/dates.h"
#include "justice/court_records.h"
#include "text/clean_text.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The crown waits this many days for a defence.
constexpr int kDaysForDefence = 7;
// What a dismissed accuser pays, and the largest fine the crown may set: the
// court's words name them.
constexpr std::int16_t kCourtCosts = 500;
// Has four digits, as many as the prompt reads, and fits the 16-bit amount of a penalty record.
constexpr long kLargestFine = 5000;
// The harshest sentence needs this share of guilty votes.
constexpr int kGuiltyShareToStrip = 80;
// Knights the crown gives up for each 20 gold it cannot pay.
constexpr int kGoldPerKnight = 20;
constexpr std::size_t kLongestStatementLine = kCourtLineWidth - 1;

void showLines(RunState& rs, const CourtLines& lines) {
  for (const std::string& line : lines) {
    write(rs, line);
    write(rs, "\n");
  }
}

// A number typed in full, as the C library reads one: text that is no
// number reads as 0.
long typedNumber(RunState& rs, std::size_t most) { return leadingNumber(readLine(rs, most)); }

// The cases of one hearing and where the court stands among them. Every
// step that changes a case writes the docket at once.
class Hearing {
 public:
  Hearing(RunState& rs, std::vector<DocketRecord> cases) : rs_(rs), cases_(std::move(cases)) {}

  bool done() const { return at_ >= cases_.size(); }
  // The hearing is over: the docket holds exactly the cases left.
  void settle() { settleDocket(rs_, cases_); }
  // Needs done() to be false. The reference points into the list that keep and close change, so
  // take a copy to use a case beyond them.
  const DocketRecord& current() const { return cases_[at_]; }

  // The case stays on the docket as it now stands.
  void keep(const DocketRecord& now) {
    // An unchanged case costs no write; a case that is merely waiting just lets the court step
    // past it.
    if (!(cases_[at_] == now)) {
      cases_[at_] = now;
      rewriteDocket(rs_, cases_);
    }
    ++at_;
  }

  // Closes the current case: its verdict on the roll, with the penalty and
  // the letters of its sentence, and the case off the docket, all as one
  // change. False (the case kept as it was and nothing written) when the
  // change cannot be made.
  bool close(CourtChange change) {
    // The case is struck from a copy, so a failed commit leaves the hearing's own list as it was.
    std::vector<DocketRecord> after = cases_;
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(at_));
    change.docket = after;
    if (!commitCourtChange(rs_, change)) {
      // Steps past the case that could not be closed; otherwise the court would call it again
      // without end.
      ++at_;
      return false;
    }
    // The place does not move here, because the next case has slid into it. With cases A, B, C and
    // B closed, place 1 now holds C.
    cases_ = std::move(after);
    return true;
  }

 private:
  RunState& rs_;
  std::vector<DocketRecord> cases_;
  // Place of the case being heard. It moves on after keep or a failed close, and stays put after a
  // successful close.
  std::size_t at_ = 0;
};

JudgmentRecord judgmentOf(const RunState& rs, const DocketRecord& c, std::string verdict) {
  JudgmentRecord judgment;
  judgment.closedCase = c;
  judgment.verdictDate = rs.today;
  judgment.verdict = std::move(verdict);
  return judgment;
}

// The change that closes a case with `judgment`, and what else it does.
CourtChange closing(const JudgmentRecord& judgment, std::vector<Message> letters = {},
                    std::vector<PenaltyRecord> penalties = {}) {
  // The docket is left unset for Hearing::close, which knows the cases that remain.
  CourtChange change;
  change.judgments = {judgment};
  change.letters = std::move(letters);
  change.penalties = std::move(penalties);
  return change;
}

void deceased(RunState& rs, const std::string& accused) {
  writeFormatted(rs, "Your Majesty, it would appear that %s\n", {accused});
  write(rs, "is deceased, for that person is no longer among the nobles of thy kingdom.\n");
}

// The monarch pays the accuser's share: purse, then vault, then knights at
// 20 gold apiece, then the royal guard.
void advanceTheShare(RunState& rs, Player& accuser, long share) {
  // Example: purse 100, vault 50, 10 knights and a share of 500. The purse falls 400 short, which
  // takes the vault to -350. At 20 gold a knight that is 17 knights, the odd 10 gold being let go.
  // The 10 knights are spent and the other 7 come from Camelot's guards. The accuser's vault gets
  // the full 500 in any case.
  Player& monarch = rs.player;
  // Taken before anything is paid, because the message further down quotes what the monarch had at
  // the start.
  const std::int64_t had = std::int64_t{monarch.purse} + monarch.vault;
  accuser.vault = fitGold(std::int64_t{accuser.vault} + share);
  // Worked out wide: a purse or vault below 0 on a damaged record cannot wrap.
  std::int64_t purse = std::int64_t{monarch.purse} - share;
  std::int64_t vault = monarch.vault;
  if (purse < 0) {
    vault += purse;
    purse = 0;
  }
  monarch.purse = static_cast<std::int32_t>(purse);
  if (vault >= 0) {
    monarch.vault = static_cast<std::int32_t>(vault);
    return;
  }
  // The vault is below 0 here, so this subtracts. Division drops the fraction toward zero, in the
  // monarch's favour.
  const std::int64_t knights = monarch.retinue + vault / kGoldPerKnight;
  writeFormatted(rs, "Thou hadst but %ld gold %s in thy purse and in the vault, combined,\n",
                 {static_cast<long long>(had), plural(had, "piece", "pieces")});
  write(rs, "so you make up the difference by giving up a few of thy knights.\n");
  // Below 0, the figure is the number of knights still owed once the retinue is used up.
  if (knights < 0) {
    if (County* camelot = countyAt(rs.kingdom, kCamelot))
      camelot->guards = fitCount<std::int16_t>(camelot->guards + knights);
    monarch.retinue = 0;
  } else {
    // Fits the field, since the result is no larger than the retinue it started from.
    monarch.retinue = static_cast<std::uint16_t>(knights);
  }
  monarch.vault = 0;
}

void fine(RunState& rs, Hearing& hearing, JudgmentRecord judgment) {
  // Refers to this function's own copy of the judgment, so it stays good after close has replaced
  // the hearing's list.
  const DocketRecord& c = judgment.closedCase;
  // Starts out of range to force the first question. Text that is no number reads as 0, so an
  // empty answer sets a fine of 0.
  long amount = -1;
  while (amount < 0 || amount > kLargestFine) {
    write(rs, "\n");
    writeFormatted(rs, "Please input the amount of the fine, Your Majesty (0-%ld) : ", {kLargestFine});
    amount = typedNumber(rs, 4);
  }
  // A fine of 0 skips the question of shares; the sentence then speaks of 100 percent, and the
  // share is 0.
  long percent = 100;
  if (amount != 0) {
    percent = -1;
    while (percent < 0 || percent > 100) {
      write(rs, "\n");
      write(rs, "What percentage will be paid to the plaintiff? (0-100) : ");
      percent = typedNumber(rs, 3);
    }
  }
  write(rs, "\n");
  // Multiplied first so that whole-number division does not lose the share: 333 gold at 50 percent
  // gives 166.
  const long share = amount * percent / 100;
  judgment.sentence1 = fill("On %s the %s levied a fine of %d gold %s.",
                            {rs.today, rs.monarchTitledName, amount, plural(amount, "piece", "pieces")});
  judgment.sentence2 = fill("%d percent goeth to the plaintiff, and the remainder to the Crown.", {percent});
  const Message letter =
      courtLetter(rs, c.accused,
                  {"Thou art guilty of crimes in Brandmere!",
                   fill("On %s, the %s levied a fine of", {rs.today, rs.monarchTitleWord}),
                   fill("%d gold %s upon thee.  Failure to", {amount, plural(amount, "piece", "pieces")}),
                   "pay promptly may result in stern action!"});
  // The accused owes the full amount. The plaintiff's share is an advance out of the monarch's own
  // gold, so it must not be paid when the fine could not be recorded.
  if (!hearing.close(closing(judgment, {letter}, {{c.accused, kFine, rs.today, static_cast<std::int16_t>(amount)}})))
    return;

  writeFormatted(rs, "Very well, your Majesty.  The knave %s\n", {c.accused});
  writeFormatted(rs, "shall be notified to pay the Crown %u %s of gold.  To demonstrate\n",
                 {amount, plural(amount, "piece", "pieces")});
  writeFormatted(rs, "your generosity, you advance %d gold %s from your own pocket to the\n",
                 {share, plural(share, "piece", "pieces")});
  writeFormatted(rs, "account of %s.", {c.accuser});
  write(rs, "\n");
  // Looked up only now, because the plaintiff may have left the roll since filing. The fine stands
  // either way.
  if (Player* accuser = nobleNamedExactly(rs, c.accuser)) {
    advanceTheShare(rs, *accuser, share);
  } else {
    write(rs, "\n");
    write(rs, "The guttersnipe deserted Brandmere! after wasting thy time!  The fine\n");
    write(rs, "is levied, but thou keepest thy offering to thyself.\n");
  }
}

// One row for each sentence measured in days: the penalty kind to record, the longest term
// allowed, and the wording for the judgment and the letter. Both wordings take the number of days
// and then the word for them.
struct BanishmentKind {
  char kind;
  int mostDays;
  std::string_view sentence;
  std::string_view letterLine;
};

// The order is tied to the menu: keys 2, 3 and 4 pick rows 0, 1 and 2, so moving a row changes
// what a key does.
constexpr BanishmentKind kBanishments[] = {
    {kBanishedFromCamelot, 10, "The knave hast been banished from Camelot for %d %s!",
     "banishment from Camelot for %d %s!"},
    {kConfinedToCamelot, 10, "The rascal hast been confined to Camelot for %d %s!",
     "confinement to Camelot for %d %s!"},
    {kBanishedFromGame, 5, "The scoundrel hast been banished from the game for %d %s!",
     "banishment from the game for %d %s!"},
};

std::string peersAgree(int guiltyShare) {
  return "crimes in Brandmere!  " + std::to_string(guiltyShare) + "%" + " of your peers";
}

void banish(RunState& rs, Hearing& hearing, JudgmentRecord judgment, const BanishmentKind& how, int guiltyShare) {
  const DocketRecord& c = judgment.closedCase;
  // 0 is out of range here, so an empty answer asks again, unlike the amount of a fine.
  long days = 0;
  while (days < 1 || days > how.mostDays) {
    write(rs, "\n");
    write(rs, "For how many days (including today) ? ");
    days = typedNumber(rs, 2);
  }
  const std::string_view dayWord = plural(days, "day", "days");
  judgment.sentence1 = fill(how.sentence, {days, dayWord});
  const Message letter = courtLetter(rs, c.accused,
                                     {"I have found thee guilty of serious", peersAgree(guiltyShare),
                                      "agree.  I therefore sentence thee to", fill(how.letterLine, {days, dayWord})});
  if (!hearing.close(closing(judgment, {letter}, {{c.accused, how.kind, rs.today, static_cast<std::int16_t>(days)}})))
    return;
  write(rs, "\n");
  // Confinement also moves the accused to Camelot at once. The other two kinds do no more here
  // than record the penalty.
  if (how.kind == kConfinedToCamelot) {
    if (Player* accused = nobleNamed(rs, c.accused)) {
      accused->location = kCamelot;
    } else {
      deceased(rs, c.accused);
    }
  }
}

void reduceToABeginner(RunState& rs, Hearing& hearing, JudgmentRecord judgment, int guiltyShare) {
  const DocketRecord& c = judgment.closedCase;
  write(rs, "\n");
  write(rs, "Thy wrath is terrible, Your Highness.  May God have mercy on thy victim!\n");
  write(rs, "Please be patient whilst the deed is done.\n");
  judgment.sentence1 = "The wretch hast lost all assets and hast been reduced to a beginner!";
  // Found before the commit, since the letter goes out only if the accused is still on the roll.
  // The pointer is used again afterwards, so the commit must not move the players in memory.
  Player* accused = nobleNamed(rs, c.accused);
  std::vector<Message> letters;
  if (accused)
    letters.push_back(courtLetter(rs, c.accused,
                                  {"I have found thee guilty of serious", peersAgree(guiltyShare),
                                   "agree.  I therefore sentence thee to", "begin anew.  Thou mayest keep thy map."}));
  // The judgment must be on record before belongings are taken; if it fails, the accused keeps
  // everything.
  if (!hearing.close(closing(judgment, std::move(letters)))) return;
  if (accused) {
    accused->retinue = 20;
    accused->vault = 100;
    accused->purse = 200;
    accused->potions = 0;
    // Goes through the whole kingdom, as the accused may own more than one city. These cities are
    // left with no owner and empty coffers.
    for (County& county : rs.kingdom.counties) {
      if (county.city && equalsIgnoringCase(county.city->owner, c.accused)) {
        county.city->owner.clear();
        county.city->coffers = 0;
      }
    }
  } else {
    deceased(rs, c.accused);
  }
  write(rs, "It is done!\n");
}

void passSentence(RunState& rs, Hearing& hearing, const DocketRecord& c, int guiltyShare) {
  showSection(rs, Library::Main, "GUILTY", false);
  write(rs, "\n");
  char choice = 0;
  for (;;) {
    write(rs, "Make thy selection, Highness.  1,2,3,4, or 5? ");
    choice = getHotKey(rs, "12345");
    // Keys 1 to 4 pass with a guilty verdict of whatever share. Key 5 needs the harsh threshold:
    // 79 percent is sent back to the menu, 80 is accepted.
    if (choice != '5' || guiltyShare >= kGuiltyShareToStrip) break;
    write(rs, "Not enough guilty votes were cast to justify this verdict.\n");
    write(rs, "Try again, and this time be more humane!\n");
  }
  const JudgmentRecord judgment = judgmentOf(rs, c, "guilty");
  switch (choice) {
    case '1':
      fine(rs, hearing, judgment);
      break;
    case '5':
      reduceToABeginner(rs, hearing, judgment, guiltyShare);
      break;
    default:
      // Reached with key 2, 3 or 4, so the row lies between 0 and 2. A new menu key needs its own
      // case above, or a row in the table.
      banish(rs, hearing, judgment, kBanishments[choice - '2'], guiltyShare);
      break;
  }
  pressAKey(rs);
}

void giveTheVerdict(RunState& rs, Hearing& hearing, const DocketRecord& c) {
  write(rs, "This is the will of thy people on this case, Your Highness : \n");
  write(rs, "\n");
  // Example: 3 guilty and 2 innocent votes among 10 players give a turnout of 50 percent and
  // shares of 60 and 40. Shares are rounded down, so 2 against 1 shows as 66 and 33.
  const int votes = c.guiltyVotes + c.innocentVotes;
  const int others = static_cast<int>(rs.players.size());
  // With nobody else in the kingdom nobody could vote.
  const int turnout = others == 0 ? 0 : votes * 100 / others;
  writeFormatted(rs, "                Total Votes : %d%%  of all players   (%d of %d)\n", {turnout, votes, others});
  int innocentShare = 0;
  int guiltyShare = 0;
  if (votes > 0) {
    innocentShare = c.innocentVotes * 100 / votes;
    guiltyShare = c.guiltyVotes * 100 / votes;
    write(rs, fill("                        Innocent : %d", {innocentShare}) + "%   = " +
                  std::to_string(c.innocentVotes) + " \n");
    write(rs, fill("                          Guilty : %d", {guiltyShare}) + "%   = " +
                  std::to_string(c.guiltyVotes) + " \n");
    write(rs, "\n");
    pressAKey(rs);
  }
  // A tie favours the accused, and so does a case with no votes, where both shares are still 0.
  if (innocentShare >= guiltyShare) {
    hearing.close(closing(judgmentOf(rs, c, "innocent")));
    return;
  }
  passSentence(rs, hearing, c, guiltyShare);
}

// The case comes as a copy, so the edits below reach the docket or the roll only through keep or
// close.
void takeUpANewCase(RunState& rs, Hearing& hearing, DocketRecord c) {
  const std::int16_t today = courtDay(rs);
  c.stageDay = today;
  // Set for prosecution in advance; the two dismissals put today's date over it before the
  // judgment copies the case.
  c.voteDay = kProsecuted;
  showSection(rs, Library::Second, "SENTENCE", false);
  const char choice = getHotKey(rs, "dfi");
  if (choice == 'd') {
    c.voteDay = today;
    hearing.close(closing(judgmentOf(rs, c, "*Case dismissed"),
                          {courtLetter(rs, c.accuser,
                                       {"We dismissed the charges thou hast made", fill("against %s", {c.accused}),
                                        "We shall not fine thee this time, but be",
                                        "wary lest we loseth the royal temper!"})}));
    return;
  }
  if (choice == 'f') {
    write(rs, "\n");
    c.voteDay = today;
    const Message letter =
        courtLetter(rs, c.accuser,
                    {"Thy accusations have been dismissed", fill("by %s", {rs.monarchTitledName}),
                     fill("Thou art assessed %d gp's court costs.", {kCourtCosts}), "Pay promptly to avoid my wrath!"});
    // The monarch is told the accuser will hear of it only if the change went through; the letter
    // and the fine for costs are part of that change.
    if (hearing.close(closing(judgmentOf(rs, c, fill("*Case dismissed, accuser fined %d gold pieces.", {kCourtCosts})),
                              {letter},
                              {{c.accuser, kFine, rs.today, kCourtCosts}}))) {
      writeFormatted(rs, "The scurrilous rogue %s shalt be apprised\n", {c.accuser});
      write(rs, "of thy decision upon next arriving in thy kingdom, my Liege.\n");
    }
    pressAKey(rs);
    return;
  }

  showSection(rs, Library::Second, "KINGSTATES", false);
  setColour(rs, 15);
  // Answering n asks for the lines again, and each new line replaces the old one in the same
  // place.
  for (;;) {
    for (std::size_t i = 0; i < c.statement.size(); ++i) {
      writeFormatted(rs, "%c: ", {static_cast<int>('1' + i)});
      c.statement[i] = cleanPlayerText(readLine(rs, kLongestStatementLine));
    }
    write(rs, "\n\n");
    writeCentred(rs, fill("Here is thy statement to review, %s", {rs.monarchTitleWord}));
    write(rs, "\n");
    setColour(rs, 13);
    showLines(rs, c.statement);
    write(rs, "\n");
    setColour(rs, 14);
    writeCentred(rs, "Is this alright, my Liege?");
    if (getHotKey(rs, "yn") == 'y') break;
  }
  c.stageDay = today;
  // Saves the statement and the prosecuted stage together. The wait for a defence is counted from
  // the stageDay stored here.
  hearing.keep(c);
  write(rs, "\n");
  writeCentred(rs, "So shall it be, your Highness.");
  pressAKey(rs);
}

void hearAProsecutedCase(RunState& rs, Hearing& hearing, DocketRecord c) {
  const std::int16_t today = courtDay(rs);
  writeCentred(rs, fill("Here is thy statement to review, my %s", {rs.monarchTitleWord}));
  setColour(rs, 13);
  showLines(rs, c.statement);
  setColour(rs, 14);
  write(rs, "\n");

  // This value means that no defence has come in. From here on the field holds a real day, which
  // the later tests compare with today.
  if (c.voteDay == kProsecuted) {
    write(rs, "We are still awaiting the defendant to plead a defense, Majesty.\n");
    // The count must pass seven: a case prosecuted on day 100 still waits on day 107 and loses its
    // defence on day 108.
    if (daysBetween(c.stageDay, today) > kDaysForDefence) {
      write(rs, "It hast been a week with no defense from the accused, therefore\n");
      write(rs, "the right to a defense is forfeit!  The case shall continue.\n");
      // Fills the first line and leaves the others empty.
      c.defence = {"The accused spaketh naught in defense."};
      // Voting falls on the next day. If the defence is forfeit on day 108, the poll is on 109 and
      // the verdict can be given from 110.
      c.voteDay = static_cast<std::int16_t>(today + 1);
      write(rs, "\n");
    }
    hearing.keep(c);
    pressAKey(rs);
    return;
  }

  writeFormatted(rs, "Here is the varlet's defense, my %s\n", {rs.monarchTitleWord});
  setColour(rs, 9);
  showLines(rs, c.defence);
  setColour(rs, 14);
  write(rs, "\n");
  pressAKey(rs);
  // Below 0 the vote is still to come, at 0 it is under way, and above 0 it is over and the
  // verdict is due.
  const std::int16_t sinceTheVote = daysBetween(c.voteDay, today);
  if (sinceTheVote > 0) {
    giveTheVerdict(rs, hearing, c);
    return;
  }
  write(rs, sinceTheVote < 0 ? "The citizens will vote upon this case on the morrow.\n"
                              : "We are still polling thy nobles for a verdict in this case, Your Grace.\n");
  hearing.keep(c);
  pressAKey(rs);
}

}  // namespace

// Looks at the raw bytes without reading them as cases, so a docket file with something in it
// counts as waiting. A file that is missing or empty does not.
bool docketWaits(RunState& rs) {
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath(kDocketFile));
  return bytes && !bytes->empty();
}

void holdCourt(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 14);
  writeCentred(rs, "Welcome your Majesty!");
  setColour(rs, 13);
  writeCentred(rs, fill("All Hail %s", {rs.monarchTitledName}));
  setColour(rs, 14);
  write(rs, "\n");
  std::optional<std::vector<DocketRecord>> docket = readDocket(rs);
  // Leaves before a Hearing exists, so settle cannot write over a docket that was not read.
  if (!docket) return;

  writeCentred(rs, "Your Highness, there are petitioners awaiting thy judgement at court.");
  const std::size_t count = docket->size();
  if (count == 0) {
    writeCentred(rs, "The docket is empty today, Your Highness.");
  } else {
    writeCentred(rs, fill("Thou hast %d case", {static_cast<int>(count)}) +
                         (count > 1 ? "s to consider." : " to consider."));
  }
  pressAKey(rs);
  write(rs, "\n\n");

  Hearing hearing(rs, std::move(*docket));
  // Each path through the body calls keep or close exactly once. Without a call the same case
  // would come up forever, and a second call would act on the next case unheard. The case number
  // is counted apart from the hearing's place, which stands still when a case is closed.
  for (int number = 1; !hearing.done(); ++number) {
    // A copy, because keep and close alter the list that current() refers to.
    const DocketRecord c = hearing.current();
    writeFormatted(rs, "Case #%d : %s vs. %s\n", {number, c.accuser, c.accused});
    write(rs, "\n");
    write(rs, "Here is the testimony of the plaintiff:\n");
    write(rs, "\n");
    setColour(rs, 9);
    for (const std::string& line : c.grievance) writeCentred(rs, line);
    setColour(rs, 14);
    write(rs, "\n");
    // Only the voteDay tells a case's stage, whatever its texts say. A vote
    // day past 9/18/59 is below 0 as the record keeps it: only -1 is "filed".
    if (c.voteDay == kFiled) {
      takeUpANewCase(rs, hearing, c);
    } else {
      hearAProsecutedCase(rs, hearing, c);
    }
    clearScreen(rs);
  }
  hearing.settle();
}

}  // namespace bm2
