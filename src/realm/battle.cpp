/*
 * Settles a war between the player and a named rival, and the taking of a city on the player's
 * square. fightBattle fixes the facts of both sides in a Battle, counts the defenders, runs the
 * bouts, and then either hands out the spoils or puts the surviving defenders back where they
 * belong. captureFief goes through fightBattle when a subject holds the city, and otherwise
 * settles the matter with one draw against the peasants. All of it changes the shared RunState
 * directly, so the order of steps matters: an overthrow can disturb the players table, and money
 * is credited before the loser's purse is cleared.
 */
#include "realm/battle.h"

#include <cstdint>
#include <optional>
#include <string>

#include "crown/succession.h"
#include "text/fill.h"
#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "messages/message.h"
#include "messages/pigeons.h"
#include "realm/cities.h"
#include "crown/guard_orders.h"
#include "realm/travel.h"
#include "state/counts.h"
#include "state/move_budget.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// The fewest knights that may ride against the crown.
constexpr long kKnightsAgainstTheCrown = 15;
// Answers of "none" to the risk question before the knights desert.
constexpr int kCowardiceLimit = 3;
// The moves of a beaten attacker sent back to Camelot: the day is over.
// Longest answer to the risk question.
constexpr std::size_t kRiskAnswerWidth = 4;

// What one battle knows of its two sides, decided once before the first
// bout: a battle may overthrow the crown, and an overthrow may take a record
// out of the players table, so the defender is found again by index only
// before that can happen.
struct Battle {
  Location where;                    // the battle square
  County* county = nullptr;          // its square of the Kingdom
  std::string defenderName;          // as the attacker named him
  // Empty when nobody in the table bears the name; defender() must not be called then.
  std::optional<std::size_t> found;  // his entry in the players table
  // This and defenderHere are copied from the record before the bouts, so they can still be asked
  // after an overthrow. Both stay false when no record was found.
  bool defenderIsMonarch = false;
  bool defenderHere = false;  // he stands on the battle square
  bool defendersCity = false;  // the battle square is a city of his
  bool atCamelot() const { return where == kCamelot; }
};

// Needs battle.found to be set and the table unchanged since the search. The reference is into the
// players table, so it must not be kept across an overthrow.
Player& defender(RunState& rs, const Battle& battle) { return rs.players[*battle.found]; }

// Starts from the rival's own retinue; in a city of his the guards stand in its place, and a
// subject who is present adds his retinue to them. With 40 guards and 25 knights that makes 65.
std::int64_t startingDefenders(RunState& rs, const Battle& battle) {
  const Player& foe = defender(rs, battle);
  std::int64_t d = foe.retinue;
  if (battle.defendersCity) {
    d = battle.county->guards;
    if (!battle.defenderIsMonarch && battle.defenderHere) {
      d += foe.retinue;
      setColour(rs, 3);
      writeCentred(rs, fill("%s hast rallied both retinue and city guards", {battle.defenderName}));
      writeCentred(rs, fill("to defend against thee!  The total number of defenders is %d", {static_cast<long long>(d)}));
      setColour(rs, 15);
    }
  }
  // Camelot overrides whatever was counted above: its garrison alone defends it, whoever is named
  // as the foe.
  if (battle.atCamelot()) d = rs.kingdom.counties[kCamelotIndex].guards;
  // Guards are kept in a signed count, so a negative one is taken as no defenders, which
  // fightBattle treats as a win without a bout.
  return std::max<std::int64_t>(d, 0);
}

// The knights the attacker dares this bout: asked until the answer will do.
// Three answers of none and his retinue deserts; then none fight.
long knightsRisked(RunState& rs, const Battle& battle, int& cowardice, std::int64_t& defenders) {
  while (true) {
    writeFormatted(rs, "How many of thy %d %s wilt thou risk this battle? ",
                   {unsigned{rs.player.retinue}, plural(rs.player.retinue, "knight", "knights")});
    const long n = leadingNumber(readLine(rs, kRiskAnswerWidth));
    write(rs, "\n");
    bool refused = false;
    // Zero passes here on purpose, to reach the cowardice count below. An attacker with 14 knights
    // has 1 to 14 refused here and 15 or more refused by the next check, so against the monarch
    // zero is his one way out of the loop.
    if (battle.defenderIsMonarch && n != 0 && n < kKnightsAgainstTheCrown) {
      write(rs, "You must risk at LEAST fifteen knights if you expect to win the throne!\n");
      refused = true;
    }
    // Tested apart from the check above, so a negative answer to the monarch draws both messages
    // before the question is put again.
    if (n < 0 || n > rs.player.retinue) {
      write(rs, "You don't HAVE that many!\n\n");
      refused = true;
    }
    if (refused) continue;
    if (n > 0) return n;
    // The count belongs to the whole battle, not to this bout: fightBouts owns it, and a bout
    // fought in between does not reset it.
    ++cowardice;
    if (cowardice < kCowardiceLimit) {
      write(rs, cowardice == 1 ? "Your knights grow restive at your display of cowardice.\n"
                               : "Your retinue threatens to abandon you if you continue to shame them.\n");
      continue;
    }
    write(rs, "Your knights have abandoned you and driven you away in disgrace!\n");
    writeFormatted(rs, "They have joined the forces of %s!\n", {battle.defenderName});
    // The deserters are added before the retinue is cleared, or they would vanish. Both changes
    // reach the caller: 20 defenders and 12 deserters make 32, and the empty retinue ends the
    // bouts.
    defenders += rs.player.retinue;
    rs.player.retinue = 0;
    return 0;
  }
}

// The knights lost running away.
std::int64_t flee(RunState& rs, const Battle& battle) {
  Player& me = rs.player;
  std::int64_t lost = 0;
  // Only a confined player at Camelot is cornered. His loss is drawn on the whole retinue,
  // another's on a quarter of it: with 39 knights the draws are random(40) and random(10).
  const bool cornered = battle.atCamelot() && (me.flags & kConfinedFlag);
  if (cornered) {
    writeFormatted(rs, "You have nowhere to run, therefore %s\n", {rs.monarchTitledName});
    write(rs, "sends his troops against thee once more as thy knights scatter in panic.\n");
    lost = rs.rng.random(me.retinue + 1);
    me.retinue = fitCount<std::uint16_t>(me.retinue - lost);
    pressAKey(rs);
    setColour(rs, 3);
  }
  write(rs, "\n");
  if (!cornered) {
    setColour(rs, 14);
    clearScreen(rs);
    showSection(rs, Library::Second, "ROUNDUP", false);
    lost = rs.rng.random((me.retinue + 1) / 4);
    me.retinue = fitCount<std::uint16_t>(me.retinue - lost);
    pressAKey(rs);
    setColour(rs, 3);
  }
  return lost;
}

// The bouts, until the defenders or the attacker's knights are all down or
// he runs. Returns the defenders still standing.
std::int64_t fightBouts(RunState& rs, const Battle& battle, std::int64_t defenders) {
  Player& me = rs.player;
  bool first = true;
  bool retreat = false;
  int cowardice = 0;
  std::int64_t myTotal = 0;
  std::int64_t theirTotal = 0;
  // With this set no bout can lower the defenders, so the loop ends only when the attacker runs or
  // has no knights left.
  const bool crownAbroad = battle.defenderIsMonarch && !battle.atCamelot();
  if (crownAbroad && defenders > 0) {
    setColour(rs, 140);
    write(rs, "Be thou warned that the king's personal guards are INVINCIBLE!\n");
    setColour(rs, 3);
  }
  while (defenders > 0 && me.retinue > 0 && !retreat) {
    std::int64_t myLoss = 0;
    std::int64_t theirLoss = 0;
    // The first bout offers no choice of running; whoever starts a battle must answer the risk
    // question at least once.
    if (!first) {
      writeCentred(rs, "What do you do?");
      writeCentred(rs, "(R)un or (F)ight");
      char answer = getHotKey(rs, "rf");
      // Fewer than fifteen knights could give no number that knightsRisked accepts against the
      // monarch, so the order to fight is turned into a retreat before the question is asked.
      if (battle.defenderIsMonarch && answer == 'f' && me.retinue < kKnightsAgainstTheCrown) {
        write(rs, "\n");
        setColour(rs, 14);
        if (me.retinue > 1) {
          write(rs, "Although you boldly order your forces to attack, they look about in panic,\n");
          writeFormatted(rs, "realizing there are but %u of them left alive.  Like a flock of birds, they\n",
                         {unsigned{me.retinue}});
          write(rs, "suddenly turn all at once and fly in one direction... away from the foe!\n");
        } else {
          showSection(rs, Library::Second, "UPTHINE", false);
        }
        pressAKey(rs);
        answer = 'r';
        setColour(rs, 3);
      }
      if (answer == 'f') {
        writeCentred(rs, "Thou art Merciless!");
      } else {
        retreat = true;
        // flee has already taken these knights off the retinue; the number is kept for the report
        // and the total only, and must not be subtracted again.
        myLoss = flee(rs, battle);
        myTotal += myLoss;
      }
    }
    if (!retreat) {
      first = false;
      long risked = knightsRisked(rs, battle, cowardice, defenders);
      // No more knights fight than there are foes: 30 offered against 10 defenders become 10,
      // which also bounds the losses drawn below. The monarch's attacker is capped too, but
      // without the message.
      if (risked > defenders) {
        risked = static_cast<long>(defenders);
        if (!battle.defenderIsMonarch) {
          writeFormatted(rs, "That would be unchivalrous, therefore %d of\n", {risked});
          write(rs, "thy knights are advancing upon the enemy.\n");
        }
      }
      // The two losses are separate draws with the same bound, so both sides may suffer in one
      // bout. After a desertion risked is 0 and the bound is still 1.
      theirLoss = rs.rng.random(static_cast<int>(risked) + 1);
      myLoss = rs.rng.random(static_cast<int>(risked) + 1);
      me.retinue = fitCount<std::uint16_t>(me.retinue - myLoss);
      myTotal += myLoss;
    }
    if (crownAbroad) {
      // Outside Camelot the crown's own knights cannot be harmed.
      if (!retreat) {
        // Must come before the subtraction below, so that the count, the totals and the report
        // agree that none of the crown's men fell.
        theirLoss = 0;
        showSection(rs, Library::Second, "FOLLY", false);
      }
      write(rs, "\n");
    }
    if (retreat) {
      write(rs, "\n");
      showSection(rs, Library::Second, "RETREAT", false);
      write(rs, "\n");
      theirLoss = 0;
      write(rs, "     REPORT on the RETREAT\n");
    } else {
      write(rs, "     STATUS of the BATTLE\n");
    }
    defenders -= theirLoss;
    theirTotal += theirLoss;
    write(rs, "    ~~~~~~~~~~~~~~~~~~~~~~\n");
    write(rs, "   YOU               THEM\n");
    writeFormatted(rs, "%6u     dead    %6u\n", {static_cast<long long>(myLoss), static_cast<long long>(theirLoss)});
    writeFormatted(rs, "%6d    remain   %6u", {unsigned{me.retinue}, static_cast<long long>(defenders)});
    write(rs, "\n");
    // The rival hears of the battle from here only when the attacker ran; the totals cover every
    // bout, while the table above shows the last step alone.
    if (retreat) {
      // Chooses the wording only: in a county with a city, the dead are called city guards when
      // the rival himself was elsewhere.
      const bool cityGuardSlain = battle.county->city && !battle.defenderHere;
      postMessage(rs, {battle.defenderName,
                       rs.today,
                       {fill("Your Grace, thou wast attacked at %s", {battle.where.text()}),
                        fill(cityGuardSlain ? "and %u of thy city guard %s slain!" : "and %u of thy knights %s slain!",
                             {static_cast<long long>(theirTotal), plural(theirTotal, "was", "were")}),
                        fill("Thy knights slew %u of the vile enemy", {static_cast<long long>(myTotal)}),
                        "and the scurvy coward ran away!  It was"},
                       titledName(me)});
    }
  }
  return defenders;
}

// The beaten rival, met on his own square, pays for his freedom.
void takeRansom(RunState& rs, Player& foe, const std::string& name) {
  Player& me = rs.player;
  writeFormatted(rs, "Thou hast captured %s\n", {name});
  write(rs, "As ransom, thou receivest the following : \n");
  writeFormatted(rs, "In thy opponent's purse %s %ld %s\n",
                 {plural(foe.purse, "is", "are"), long{foe.purse}, plural(foe.purse, "coin", "coins")});
  writeFormatted(rs, "And thy opponent had %ld gold %s in the vault.\n",
                 {long{foe.vault}, plural(foe.vault, "coin", "coins")});
  writeFormatted(rs, "Thou hast also won %d %s.\n", {unsigned{foe.potions}, plural(foe.potions, "potion", "potions")});
  // The sums are widened to 64 bits before being fitted to their fields, and are made before the
  // rival's own counts are cleared below.
  me.potions = fitCount<std::uint16_t>(std::int64_t{me.potions} + foe.potions);
  me.purse = fitGold(std::int64_t{me.purse} + foe.purse);
  me.vault = fitGold(std::int64_t{me.vault} + foe.vault);
  foe.potions = 0;
  foe.purse = 0;
  foe.vault = 0;
  foe.retinue = 0;
  write(rs, "Thy money will do thee little good outside of Camelot, however.\n");
  foe.location = kCamelot;
  postMessage(rs, {name,
                   rs.today,
                   {"Thou wast captured in battle!", "It took all thy gold in the vault and",
                    "thy purse to ransom thee.  Thy potions", "are forfeit, too.  Thy enemy's name is"},
                   titledName(me)});
  pressAKey(rs);
  setColour(rs, 15);
}

// The defender's city falls to the attacker, or is freed by the crown.
void takeTheCity(RunState& rs, const Battle& battle) {
  // The caller has made sure that the county has a city; the dereference below relies on it.
  County& county = *battle.county;
  City& city = *county.city;
  Player& me = rs.player;
  const bool crown = isMonarch(me);
  writeFormatted(rs, crown ? "Thou hast liberated %s!\n" : "Thou hast captured %s!\n", {county.name});
  write(rs, "Please relax whilst thy lackeys plunder and pillage!\n");
  // A city may name an owner who is not in the players table; then there is nobody to write to,
  // but the city still falls.
  if (battle.found) {
    postMessage(rs, {battle.defenderName,
                     rs.today,
                     {"Your Grace, whilst thou wast absent,", fill("%s at %s was taken!", {county.name, battle.where.text()}),
                      "Although thy guards did thee honor, and", "fought bravely, they were no match for"},
                     titledName(me)});
  }
  // A single coin would halve to nothing, so it stays in the coffers. Otherwise the half is
  // rounded down and the rest is lost: 101 gold gives the victor 50 and leaves the city 0.
  if (city.coffers > 1) {
    const int won = city.coffers / 2;
    write(rs, "Half the city treasury was stolen during\n");
    writeFormatted(rs, "the battle, but thou hast won %d gold\n", {won});
    write(rs, "pieces from the remainder.\n");
    me.purse = fitGold(std::int64_t{me.purse} + won);
    city.coffers = 0;
  }
  // The crown frees a city by leaving it without an owner; a subject puts his own titled name
  // there, which is what later ownership checks compare.
  city.owner = crown ? std::string() : titledName(me);
  county.guards = 0;
  if (!crown) {
    if (decideLeadersFate(rs, city.taxRate)) {
      city.cityFlags |= kLeadersSparedFlag;
    } else {
      city.cityFlags &= static_cast<std::uint16_t>(~kLeadersSparedFlag);
    }
  }
  pressAKey(rs);
  setColour(rs, 15);
}

// The attacker has lost every knight: the victor takes his money.
void beCaptured(RunState& rs, const Battle& battle) {
  Player& me = rs.player;
  showSection(rs, Library::Second, "CAPTURED", false);
  if (!battle.atCamelot()) write(rs, "Thou art whisked back to Camelot!\n");
  // A lost battle always has a found rival, because without one the defenders stay at 0 and the
  // battle counts as won.
  Player& foe = defender(rs, battle);
  foe.vault = fitGold(std::int64_t{foe.vault} + me.vault);
  foe.potions = fitCount<std::uint16_t>(std::int64_t{foe.potions} + me.potions);
  foe.purse = fitGold(std::int64_t{foe.purse} + me.purse);
  me.vault = 0;
  me.potions = 0;
  me.purse = 0;
  me.movesUsed = kSubjectMoves;  // the captive's day is spent
  me.location = kCamelot;
  pressAKey(rs);
}

// The defenders still standing take the field's place.
void standDefendersDown(RunState& rs, const Battle& battle, std::int64_t defenders) {
  Player& foe = defender(rs, battle);
  // Camelot is tested first, as in the counting of the defenders, where its garrison overrides
  // everything else.
  if (battle.atCamelot()) {
    rs.kingdom.counties[kCamelotIndex].guards = fitCount<std::int16_t>(defenders);
  } else if (battle.defendersCity && battle.defenderHere) {
    // Guards and knights who fought as one body are not sorted out again: the survivors all join
    // the retinue. If 65 stood and 10 fell, he rides on with 55 and the city has no guard.
    battle.county->guards = 0;
    foe.retinue = fitCount<std::uint16_t>(defenders);
  } else if (battle.defendersCity) {
    battle.county->guards = fitCount<std::int16_t>(defenders);
  } else {
    foe.retinue = fitCount<std::uint16_t>(defenders);
  }
}

}  // namespace

// Returns true when no defenders are left, and false when the attacker lost, ran, or stands on no
// county at all. The name must be the full titled name, since it is compared whole with the
// players and with the city's owner.
bool fightBattle(RunState& rs, std::string_view defenderName) {
  Battle battle;
  battle.where = rs.player.location;
  battle.county = countyAt(rs.kingdom, battle.where);
  if (battle.county == nullptr) return false;
  battle.defenderName = std::string(defenderName);
  for (std::size_t i = 0; i < rs.players.size(); ++i) {
    if (titledName(rs.players[i]) != battle.defenderName) continue;
    battle.found = i;
    break;
  }
  battle.defendersCity = battle.county->city && battle.county->city->owner == battle.defenderName;

  std::int64_t defenders = 0;
  // With no such player nobody fights: the defenders stay at 0, so this counts as a win and the
  // city, if it bears that name, is taken below.
  if (!battle.found) {
    showSection(rs, Library::Second, "DRAGONSPOOR", false);
    write(rs, "\n");
    pressAKey(rs);
    setColour(rs, 15);
  } else {
    const Player& foe = defender(rs, battle);
    battle.defenderIsMonarch = isMonarch(foe);
    battle.defenderHere = foe.location == battle.where;
    defenders = fightBouts(rs, battle, startingDefenders(rs, battle));
  }

  // The defenders alone decide. A bout that fells the last of both sides is a victory, even though
  // the attacker has no knights left.
  const bool won = defenders <= 0;
  if (won) {
    if (battle.defenderIsMonarch) {
      // The table may lose a record here: the defender is not looked up again.
      overthrow(rs);
    } else if (battle.found && !battle.atCamelot() && battle.defenderHere) {
      takeRansom(rs, defender(rs, battle), battle.defenderName);
    }
    // Read again: an overthrow has just given Camelot to the victor.
    const City* city = battle.county->city ? &*battle.county->city : nullptr;
    // Runs in addition to a ransom, not instead of it: a rival beaten in his own city loses both
    // his money and the city. A city under another name is left alone.
    if (city && city->owner == battle.defenderName) takeTheCity(rs, battle);
  } else {
    // Losing every knight leads to capture, and having even one left leads to the march below;
    // capture does not refill the retinue, so one battle never brings both.
    if (rs.player.retinue == 0) beCaptured(rs, battle);
    standDefendersDown(rs, battle, defenders);
    // A beaten attacker with knights left flees by a forced march.
    if (rs.player.retinue > 0) march(rs);
  }
  return won;
}

// Does nothing where there is no city. The crown at an unowned city, and anyone at Camelot, is
// turned back without spending a move.
void captureFief(RunState& rs) {
  County* county = countyAt(rs.kingdom, rs.player.location);
  if (county == nullptr || !county->city) return;
  City& city = *county->city;
  const std::string me = titledName(rs.player);
  const bool crown = isMonarch(rs.player);
  if (crown && !isOwned(city)) {
    showSection(rs, Library::Second, "HONORKING", false);
    pressAKey(rs);
    return;
  }
  write(rs, "\n");
  if (rs.player.location == kCamelot) {
    write(rs, "If thou wishest to win Camelot, thou must\n");
    writeFormatted(rs, "challenge %s to (W)ar.\n", {rs.monarchTitledName});
    pressAKey(rs);
    return;
  }

  bool won = false;
  // A city held by another subject means a full battle. One already the player's own brings no
  // fight and no win, but still costs the move at the end.
  if (isOwned(city) && city.owner != rs.monarchTitledName) {
    if (city.owner != me) won = fightBattle(rs, std::string(city.owner));
  } else {
    showSection(rs, Library::Second, "PLOWSHARES", false);
    // The draw is raised by 2, and a tie goes to the player: a draw of 4 makes 6 peasants, who
    // drive off 5 knights but yield to 6. No knights are lost either way.
    const int peasants = rs.rng.random(9) + 2;
    if (rs.player.retinue < peasants) {
      write(rs, "They have proven to be too powerful for thy small band of warriors.\n");
      writeFormatted(rs, "Thou art driven from %s and thou art\n", {county->name});
      write(rs, "lucky to escape with thy life!\n");
      pressAKey(rs);
      // This path returns early, so it counts its own move.
      rs.player.movesUsed = fitCount<std::uint16_t>(rs.player.movesUsed + 1);
      return;
    }
    showSection(rs, Library::Second, "BEATEM", false);
    write(rs, "\n");
    if (decideLeadersFate(rs, city.taxRate)) {
      city.cityFlags |= kLeadersSparedFlag;
    } else {
      city.cityFlags &= static_cast<std::uint16_t>(~kLeadersSparedFlag);
    }
    write(rs, "\n");
    county->guards = 0;
    writeFormatted(rs, "It would be wise to post a guard, %s\n", {formOfAddress(rs.titleWord)});
    write(rs, "in order to protect thy newly won fief.\n");
    pressAKey(rs);
    won = true;
  }
  if (won) {
    county->guards = 0;
    // The title is asked again here, not taken from before the fight. A monarch's victory leaves
    // the owner as takeTheCity set it.
    if (!isMonarch(rs.player)) {
      city.owner = me;
      // Without knights there is nobody to post, and the new fief stays at the 0 guards set above.
      if (rs.player.retinue != 0) guardOrders(rs);
    }
  }
  rs.player.movesUsed = fitCount<std::uint16_t>(rs.player.movesUsed + 1);
}

}  // namespace bm2
