/*
 * Plays the beggar's scene through the rig: keys are laid down beforehand, meetTheBeggar runs, and
 * purse, charity, known map and shown text are compared. What a coin buys hangs on the dice, so
 * the map tests read a seed's dice ahead in the scene's own order (row, chance, then columns),
 * suit the player's map to them, and seed the run with the same number. The colour tests put the
 * caller on the line and search what was sent.
 */
#include "camelot/beggar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include <optional>

#include "camelot_rig.h"
#include "door/terminal.h"

namespace bm2 {
namespace {

using testing::CamelotRig;
using testing::seedWhere;

// A row with its twenty-six squares known: bit 0 stands for column A and bit 25 for column Z.
constexpr std::uint32_t kWholeRow = 0x03FFFFFF;

// The dice of one coin as the beggar scene will read them.
struct CoinDice {
  // 0 to 9, both the index into knownMap.rows and the digit in the square's name.
  int row;
  bool lucky;
  std::array<int, 15> columns;  // one more guess than the beggar may make
};

CoinDice readCoinDice(Random& dice) {
  // A braced list is evaluated left to right, so the row is drawn before the chance. Swapping the
  // two would read other dice than the scene does from the same seed.
  CoinDice coin{dice.random(10), dice.random(12) == 0, {}};
  for (int& column : coin.columns) column = dice.random(26);
  return coin;
}

CoinDice coinDiceOf(std::uint32_t seed) {
  Random dice;
  dice.seed(seed);
  return readCoinDice(dice);
}

// Guesses `from` to `to` (1-based) never name `column`.
bool missed(const CoinDice& coin, int column, int from, int to) {
  // Guess 1 sits at index 0, so guesses 1 to 13 look at columns[0] to columns[12].
  for (int guess = from; guess <= to; ++guess)
    if (coin.columns[guess - 1] == column) return false;
  return true;
}

// Starting from charity 7, a gift adds one (8), an empty purse leaves it (7) and a refusal takes
// five (2). Only a purse of exactly 0 counts as empty; -3 still pays and goes to -4.
TEST(BeggarTest, AnswerAndPurseDecideWhatChanges) {
  struct Case {
    const char* name;
    std::int32_t purse;
    const char* answer;
    std::int32_t wantPurse;
    int wantCharity;
    const char* wantText;
  };
  const Case cases[] = {
      {"coin from a full purse", 100, "y", 99, 8, "kisses the hem of your cloak"},
      {"the last coin", 1, "Y", 0, 8, "kisses the hem of your cloak"},
      {"a purse in debt still gives", -3, "y", -4, 8, "kisses the hem of your cloak"},
      {"the deepest debt a purse holds wraps round", INT32_MIN, "y", INT32_MAX, 8,
       "kisses the hem of your cloak"},
      {"an empty purse", 0, "y", 0, 7, "You reach into your purse and pockets, but find them all empty."},
      {"spurned", 100, "n", 100, 2, "You chuckle at the epithet and fling a rock to silence him."},
      {"spurned with nothing to give", 0, "N", 0, 2,
       "\"Curse you!\", he shouts.  \"May thy journeys be ever perilous!\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    // The rig starts with this true; cleared here, the check below proves that the scene itself
    // sets it, whatever the answer.
    rig.rs.beggarSkip = false;
    rig.rs.player.purse = c.purse;
    rig.rs.player.charity = 7;
    rig.press(std::string("x") + c.answer + " ");  // x is no answer and is passed over
    meetTheBeggar(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_EQ(rig.rs.player.charity, c.wantCharity);
    EXPECT_TRUE(rig.rs.beggarSkip);
    const std::string& shown = rig.console.shown;
    EXPECT_NE(shown.find("A ragged old man plucks at thy sleeve."), std::string::npos);
    EXPECT_NE(shown.find("of gold, m'Lord, for a poor starving old man without shelter.\""), std::string::npos);
    EXPECT_NE(shown.find("Do you give him a piece of gold?  "), std::string::npos);
    EXPECT_NE(shown.find(c.wantText), std::string::npos);
    EXPECT_NE(shown.find("<<*>> Press a Key <<*>>"), std::string::npos);
    // The seven characters are the rig's mark for a cleared screen, which has to come last, after
    // the pause.
    EXPECT_EQ(shown.substr(shown.size() - 7), "<clear>");
  }
}

// The beggar begs and thanks each noble by his own title, the crown's too.
TEST(BeggarTest, HeAddressesEachNobleByHisOwnTitle) {
  const std::pair<const char*, const char*> forms[] = {
      {"Lord", "m'Lord"}, {"Lady", "m'Lady"}, {"King", "m'King"}, {"Queen", "m'Queen"}};
  for (const auto& [title, address] : forms) {
    SCOPED_TRACE(title);
    CamelotRig rig;
    rig.rs.titleWord = title;
    rig.rs.beggarSkip = false;
    // A lucky coin with a full row ends in the same thanks as an unlucky one, so the words looked
    // for do not depend on the dice.
    for (std::uint32_t& row : rig.rs.player.knownMap.rows) row = 0x03FFFFFF;  // no square left to tell of
    rig.press("y ");
    meetTheBeggar(rig.rs);
    const std::string& shown = rig.console.shown;
    EXPECT_NE(shown.find(std::string("of gold, ") + address + ", for a poor starving old man without shelter.\""),
              std::string::npos);
    EXPECT_NE(shown.find(std::string("\"Perhaps someday I can repay thy kindness, ") + address + ".\""),
              std::string::npos);
  }
}

// A gift at the top leaves INT16_MAX as it is instead of wrapping. At the bottom the start is
// INT16_MIN + 2, so taking five would pass the end by three and has to stop at INT16_MIN.
TEST(BeggarTest, CharityStopsAtItsFieldsMostAndLeast) {
  struct Case {
    const char* answer;
    std::int16_t charity;
  };
  for (const Case& c : {Case{"y", INT16_MAX}, Case{"n", INT16_MIN + 2}}) {
    SCOPED_TRACE(c.answer);
    CamelotRig rig;
    rig.rs.beggarSkip = false;
    rig.rs.player.charity = c.charity;
    rig.press(std::string(c.answer) + " ");
    meetTheBeggar(rig.rs);
    EXPECT_EQ(rig.rs.player.charity, c.answer[0] == 'y' ? INT16_MAX : INT16_MIN);
  }
}

TEST(BeggarTest, ALuckyCoinRevealsAnUnknownSquareOfTheDrawnRow) {
  // The first few lucky seeds, each drawing its own row.
  std::vector<std::uint32_t> seeds;
  for (std::uint32_t next = 1; seeds.size() < 3; ++next)
    if (coinDiceOf(next).lucky) seeds.push_back(next);

  for (const std::uint32_t luckySeed : seeds) {
    const CoinDice coin = coinDiceOf(luckySeed);
    SCOPED_TRACE(coin.row);
    CamelotRig rig;
    rig.rs.player.charity = 0;
    // Every other row is already known: only row d can give a square.
    for (int row = 0; row < 10; ++row) rig.rs.player.knownMap.rows[row] = row == coin.row ? 0 : kWholeRow;
    rig.rs.rng.seed(luckySeed);
    rig.press("y ");
    // beggarSkip is still true from the rig, yet the scene has to play: the mark holds him back
    // from the menu, not from a direct call.
    meetTheBeggar(rig.rs);

    KnownMap want;
    // The drawn row was empty, so the first guess is bound to hit. With row 3 and first column 2,
    // bit 2 is set (value 4) and the square is named C3.
    for (int row = 0; row < 10; ++row) want.rows[row] = row == coin.row ? (1u << coin.columns[0]) : kWholeRow;
    EXPECT_EQ(rig.rs.player.knownMap, want);
    const std::string square{static_cast<char>('A' + coin.columns[0]), static_cast<char>('0' + coin.row)};
    EXPECT_NE(rig.console.shown.find("\"Bless you, your map now shows what is at location " + square + ".\""),
              std::string::npos);
    EXPECT_NE(rig.console.shown.find("You look at the beggar in amazement, then walk off shaking your head."),
              std::string::npos);
    EXPECT_EQ(rig.rs.player.purse, 99);
    EXPECT_EQ(rig.rs.player.charity, 1);
  }
}

TEST(BeggarTest, TheBeggarNamesASquareOnlyWithLuckARowToTellOfAndFourteenGuesses) {
  struct Case {
    const char* name;
    std::function<bool(const CoinDice&)> diceFit;
    // The row the dice draw, as the player knew it, from the dice.
    std::function<std::uint32_t(const CoinDice&)> rowKnown;
    std::optional<int> wantColumn;  // revealed by the given guess's column
    int wantGuesses;                // columns drawn after the row and the chance
  };
  const Case cases[] = {
      {"no luck, though the whole row is unknown", [](const CoinDice& c) { return !c.lucky; },
       [](const CoinDice&) { return 0u; }, std::nullopt, 0},
      {"luck, but the row is complete", [](const CoinDice& c) { return c.lucky; },
       [](const CoinDice&) { return kWholeRow; }, std::nullopt, 0},
      {"the fourteenth guess finds the only unknown square",
       [](const CoinDice& c) { return c.lucky && missed(c, c.columns[13], 1, 13); },
       [](const CoinDice& c) { return kWholeRow & ~(1u << c.columns[13]); }, 13, 14},
      {"only a fifteenth guess would have found it",
       [](const CoinDice& c) { return c.lucky && missed(c, c.columns[14], 1, 14); },
       [](const CoinDice& c) { return kWholeRow & ~(1u << c.columns[14]); }, std::nullopt, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // seedWhere hands each seed's fresh dice to the case; the next line reads the found seed again
    // to learn what they were.
    const std::uint32_t seed = seedWhere([&](Random& dice) { return c.diceFit(readCoinDice(dice)); });
    const CoinDice coin = coinDiceOf(seed);
    CamelotRig rig;
    rig.rs.player.charity = 0;
    rig.rs.player.knownMap.rows[coin.row] = c.rowKnown(coin);
    rig.rs.rng.seed(seed);
    rig.press("y ");
    meetTheBeggar(rig.rs);

    // The rows not set here stay as a new KnownMap has them, so the comparison also catches a
    // change in any other row.
    KnownMap want;
    want.rows[coin.row] = c.rowKnown(coin);
    if (c.wantColumn) want.rows[coin.row] |= 1u << coin.columns[*c.wantColumn];
    EXPECT_EQ(rig.rs.player.knownMap, want);
    const bool repaid = c.wantColumn.has_value();
    EXPECT_EQ(rig.console.shown.find("\"Perhaps someday I can repay thy kindness, m'Lord.\"") == std::string::npos,
              repaid);
    EXPECT_EQ(rig.console.shown.find("You laugh good-naturedly at the unlikely thought and continue upon your way.") ==
                  std::string::npos,
              repaid);
    // The coin is given either way.
    EXPECT_EQ(rig.rs.player.purse, 99);
    EXPECT_EQ(rig.rs.player.charity, 1);
    // The game's later chances draw on from where the beggar left the dice.
    Random replay;
    replay.seed(seed);
    // Row and chance cost two draws even without luck, and each guess one more: 2 in the first two
    // cases, 2 + 14 = 16 in the others.
    for (int draw = 0; draw < 2 + c.wantGuesses; ++draw) replay.draw();
    EXPECT_EQ(rig.rs.rng.draw(), replay.draw());
  }
}

TEST(BeggarTest, HisPleaIsCentredAndEachVoiceHasItsColour) {
  CamelotRig rig;
  rig.remote(true);
  rig.rs.beggarSkip = false;
  rig.type("n ");
  meetTheBeggar(rig.rs);
  const std::string yellow = colourSequence(14), green = colourSequence(10);
  const std::string& sent = rig.line->sent;
  // Each centred line is padded on both sides: the 38 characters of the first get (80 - 38) / 2 =
  // 21 spaces before them and are filled up to 78 before the line end.
  EXPECT_NE(sent.find(yellow + testing::centred("A ragged old man plucks at thy sleeve.") + testing::centred("\"Spare a piece") +
                      testing::centred("of gold, m'Lord, for a poor starving old man without shelter.\"") + "\r\n" +
                      green + "Do you give him a piece of gold?  n\r\n" + yellow),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find(green + testing::centred("\"Curse you!\", he shouts.  \"May thy journeys be ever perilous!\"") +
                      "\r\n" + yellow + testing::centred("You chuckle at the epithet and fling a rock to silence him.")),
            std::string::npos);
}

TEST(BeggarTest, AGiverHearsTheBeggarInGreenAndTheEndInYellow) {
  CamelotRig rig;
  rig.remote(true);
  rig.rs.beggarSkip = false;
  rig.type("y ");
  meetTheBeggar(rig.rs);
  const std::string& sent = rig.line->sent;
  EXPECT_NE(sent.find("kisses the hem of your cloak saying,") , std::string::npos);
  // His reply depends on luck, so only colours are sought, each search starting from the last
  // find: his thanks, then green, then yellow.
  const std::size_t reply = sent.find(colourSequence(10), sent.find("kisses the hem of your cloak saying,"));
  ASSERT_NE(reply, std::string::npos);
  EXPECT_NE(sent.find(colourSequence(14), reply), std::string::npos);
}

}  // namespace
}  // namespace bm2
