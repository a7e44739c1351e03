#include "camelot/camelot_menu.h"

#include <string>
#include <string_view>

#include "camelot/beggar.h"
#include "camelot/informer.h"
#include "camelot/rankings.h"
#include "market/shops.h"
#include "camelot/status_report.h"
#include "camelot/tilting_field.h"
#include "camelot/treasury.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/personal_options.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "justice/fines.h"
#include "justice/grievance.h"
#include "justice/verdict_roll.h"
#include "messages/pigeons.h"
#include "realm/battle.h"
#include "realm/map_screen.h"
#include "realm/questing_menu.h"
#include "thugs/alley.h"

namespace bm2 {
namespace {

// One chance in this many that the beggar waits outside.
constexpr int kBeggarChance = 12;
// The smallest retinue that may lay siege to the castle.
constexpr int kKnightsForWar = 15;

void refuse(RunState& rs, std::string_view message) {
  write(rs, message);
  pressAKey(rs);
}

void showInstructions(RunState& rs) { choiceViewer(rs, "instruct.bml"); }

void bringAGrievance(RunState& rs) {
  if (isMonarch(rs.player)) {
    refuse(rs, "\nYour Majesty, only thy subjects may bring a grievance before thee.\n");
    return;
  }
  fileGrievance(rs);
}

void leaveOnAQuest(RunState& rs) {
  rs.desertStreak = 0;
  if (isSet(rs.player, kConfinedFlag)) {
    write(rs, "\nThou are accosted by the royal guard, and informed that thou art not\n");
    refuse(rs, "permitted to leave Camelot until thy sentence of confinement is ended.\n\n");
    return;
  }
  // A subject pays the taxman at the gate; the monarch rides out free.
  if (!isMonarch(rs.player)) payTaxman(rs);
  questingMenu(rs);
}

void makeWarOnCamelot(RunState& rs) {
  if (isMonarch(rs.player)) {
    refuse(rs, "Art Thou MAD?  Thou canst not make war upon THYSELF!\n");
    return;
  }
  if (rs.player.retinue < kKnightsForWar) {
    refuse(rs, fill("Thou canst not attack the castle with less than %d knights!\n", {kKnightsForWar}));
    return;
  }
  // The storming of the castle; a victory ends on a pause of its own.
  if (fightBattle(rs, rs.monarchTitledName)) pressAKey(rs);
}

// Only the crown sets the tax; a subject's T does nothing at all.
void setTheTaxRate(RunState& rs) {
  if (isMonarch(rs.player)) setTaxRate(rs);
}

void leaveTheGame(RunState& rs) { exitPath(rs); }

void visitKnightShoppe(RunState& rs) { knightShoppe(rs, false); }
void visitSorceress(RunState& rs) { sorceress(rs, false); }

void turnExpertModeOver(RunState& rs) { rs.player.flags ^= kExpertModeFlag; }

struct Command {
  char key;
  void (*carryOut)(RunState&);
};

// Every key the menu takes, in the order the prompt accepts them.
constexpr Command kCommands[] = {
    {'a', showInstructions},    // instructions
    {'c', showVerdictRoll},     // court results
    {'d', writeLetter},         // carrier pigeon
    {'e', personalOptions},     // personal options
    {'f', payFines},            // fines
    {'g', bringAGrievance},     // grievance
    {'h', hireThugs},           // hire thugs
    {'i', informer},            // informer
    {'j', tiltingField},        // jousting
    {'k', visitKnightShoppe},   // knight shoppe
    {'l', showRulers},          // rulers
    {'m', mapScreen},           // map
    {'p', visitSorceress},      // potions
    {'q', leaveOnAQuest},       // quest
    {'r', showRankings},        // rankings
    {'s', statusReport},        // status
    {'t', setTheTaxRate},       // tax rate
    {'v', visitTheVault},       // vault
    {'w', makeWarOnCamelot},    // war
    {'x', leaveTheGame},        // exit
    {'?', turnExpertModeOver},  // expert mode
};

const std::string& commandKeys() {
  static const std::string keys = [] {
    std::string all;
    for (const Command& command : kCommands) all += command.key;
    return all;
  }();
  return keys;
}

void carryOut(RunState& rs, char key) {
  for (const Command& command : kCommands)
    if (command.key == key) command.carryOut(rs);
}

void checkCarrier(RunState& rs) {
  leaveIfHungUp(rs);
}

void announceCamelot(RunState& rs) {
  setColour(rs, 2);
  writeCentred(rs, "THOU ART IN CAMELOT");
  setColour(rs, 3);
  writeCentred(rs, fill("Ruled by the Magnificent %s!", {rs.monarchTitledName}));
  checkTime(rs);
}

// The beggar never waits on two displays in a row.
bool beggarWaits(RunState& rs) {
  if (rs.beggarSkip) {
    rs.beggarSkip = false;
    return false;
  }
  return rs.rng.random(kBeggarChance) == 0;
}

void showCommands(RunState& rs) {
  const bool monarch = isMonarch(rs.player);
  const bool narrow = isSet(rs.player, kNarrowScreenFlag);
  if (isSet(rs.player, kExpertModeFlag)) {
    write(rs, "\n");
    write(rs, monarch ? "Commands: S,F,G,C,R,Q,M,I,K,V,J,P,D,H,X,A,L,E,T (? for help)"
                      : "Commands: S,F,G,C,R,Q,M,I,K,V,J,P,D,H,X,A,L,E,W (? for help)");
    write(rs, "\n");
    return;
  }
  showScreenFile(rs, narrow ? "mainmenu.bml" : "widemenu.bml");
  // The sysop's menu screens are the same for everyone; only the crown sets taxes.
  if (monarch) write(rs, narrow ? "     (T)  Set the Tax Rate in Camelot\n" : "   (T)  Set the Tax Rate in Camelot\n");
}

// One display of the menu and one command; returns the command's key.
char menuPass(RunState& rs) {
  clearScreen(rs);
  checkCarrier(rs);
  announceCamelot(rs);
  if (beggarWaits(rs)) {
    meetTheBeggar(rs);
    announceCamelot(rs);
  }
  setColour(rs, 15);
  writeCentred(rs, "Which of these wondrous things wouldst thou choose to do?");
  showCommands(rs);

  write(rs, "Enter your selection : ");
  const char key = getHotKey(rs, commandKeys());
  write(rs, "\n");
  carryOut(rs, key);
  checkCarrier(rs);
  return key;
}

}  // namespace

void camelotMenu(RunState& rs) {
  // ? changes how the menu looks, so it is shown again before the player
  // goes back to the main loop.
  while (menuPass(rs) == '?') {
  }
}

}  // namespace bm2
