/*
 * Exercises telnet byte handling in both directions: one filter that takes commands out of a
 * caller's input and writes replies, another that writes no replies and gives back whatever is not
 * a well-formed command, and an escaper for outgoing bytes. Input arrives as pieces, each standing
 * for one read, so a command cut between two pieces tests the state a filter carries over. Table
 * rows start with a new filter, which keeps one row's half-read command or agreed option from
 * leaking into the next.
 */
#include "platform/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm2 {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// The length comes from the view, so a NUL in the text survives only when the string was built
// with its length, as the s suffix does. A plain literal would end at its first NUL.
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Feeds the pieces one read at a time; returns the keys and the answers.
std::pair<std::string, std::string> feed(TelnetFilter& filter, const std::vector<std::string>& pieces) {
  Bytes keys;
  Bytes answers;
  // Neither vector is cleared between reads, so the result is the total over all pieces.
  for (const std::string& piece : pieces) filter.fromCaller(bytes(piece), keys, answers);
  return {std::string(keys.begin(), keys.end()), std::string(answers.begin(), answers.end())};
}

TEST(TelnetTest, CommandsAreTakenOutOfTheKeysWhereverTheReadsSplitThem) {
  struct Case {
    std::string_view name;
    std::vector<std::string> pieces;
    std::string keys;
  };
  // Some literals are split, as in "\xff" "b", because a hex escape swallows every hex digit after
  // it. In the window-size row the second read opens with the other half of a doubled 255, which
  // is data; only the 255 240 spread over the last two reads ends the subnegotiation.
  const Case cases[] = {
      {"plain keys", {"Q"}, "Q"},
      {"IAC IAC is a byte 255", {"a\xff\xff" "b"}, "a\xff" "b"},
      {"IAC IAC split", {"a\xff", "\xff" "b"}, "a\xff" "b"},
      {"a negotiation split in three", {"x\xff", "\xfd", "\x01y"}, "xy"},
      {"a window size with 255 inside, split", {"\xff\xfa\x1f\x00\x50\xff"s, "\xff\x00\x19\xff"s, "\xf0Y"}, "Y"},
      {"a NOP and are-you-there", {"\xff\xf1" "A\xff\xf6" "B"}, "AB"},
      {"CR NUL is one Enter, split", {"N\r", "\0"s}, "N\r"},
      {"CR LF is one Enter", {"N\r\nY"}, "N\rY"},
      {"a lone LF stays", {"\n"}, "\n"},
  };
  for (const Case& c : cases) {
    TelnetFilter filter;
    EXPECT_EQ(feed(filter, c.pieces).first, c.keys) << c.name;
  }
}

TEST(TelnetTest, NegotiationIsAnsweredOnlyWhenItChangesSomething) {
  struct Case {
    std::string_view name;
    std::vector<std::string> pieces;
    std::string answers;
  };
  // After the 255 come the verbs 251 WILL, 252 WONT, 253 DO and 254 DONT. In the row that stops
  // echoing, DO 1 brings WILL 1, the first DONT 1 brings WONT 1, and the second changes nothing
  // and gets silence.
  const Case cases[] = {
      {"the door will echo and suppress go-ahead", {"\xff\xfd\x01\xff\xfd\x03"}, "\xff\xfb\x01\xff\xfb\x03"},
      {"asked again, it says nothing", {"\xff\xfd\x01", "\xff\xfd\x01"}, "\xff\xfb\x01"},
      {"the caller may send binary", {"\xff\xfb\x00"s}, "\xff\xfd\x00"s},
      {"the caller must not echo", {"\xff\xfb\x01"}, "\xff\xfe\x01"},
      {"window size and terminal type are declined", {"\xff\xfb\x1f\xff\xfd\x18"}, "\xff\xfe\x1f\xff\xfc\x18"},
      {"told to stop echoing, it agrees once", {"\xff\xfd\x01\xff\xfe\x01\xff\xfe\x01"}, "\xff\xfb\x01\xff\xfc\x01"},
      {"a refusal of what it never did is not answered", {"\xff\xfe\x01\xff\xfc\x03"}, ""},
  };
  for (const Case& c : cases) {
    TelnetFilter filter;
    const auto [keys, answers] = feed(filter, c.pieces);
    EXPECT_EQ(keys, "") << c.name;
    EXPECT_EQ(answers, c.answers) << c.name;
  }
}

TEST(TelnetTest, AClientThatNeverStopsAskingIsAnsweredOnlyAFewTimes) {
  TelnetFilter filter;
  std::vector<std::string> flood;
  for (int i = 0; i < 100; ++i) flood.push_back("\xff\xfb\x18\xff\xfd\x01\xff\xfe\x01");
  const std::string answers = feed(filter, flood).second;
  // The bound is 24 bytes, or eight replies of three bytes. Each round switches echo on and off,
  // so without a limit 100 rounds would draw at least 200 replies.
  EXPECT_LE(answers.size(), 3u * 4 * 2);
  EXPECT_EQ(answers.substr(0, 9), "\xff\xfe\x18\xff\xfb\x01\xff\xfc\x01");
}

// Keys from a bridge, each piece one read that filled the reader's buffer,
// the last one all there was.
std::string bridgeKeys(const std::vector<std::string>& pieces) {
  StrayTelnetFilter filter;
  Bytes keys;
  for (const std::string& piece : pieces) filter.fromCaller(bytes(piece), keys);
  // A last 255 may still be the start of a command, so fromCaller holds it back. This call settles
  // that it was a key, which is how "q\xff" comes out whole.
  filter.nothingMoreYet(keys);
  return std::string(keys.begin(), keys.end());
}

TEST(TelnetTest, ABridgeTakesOutWellFormedCommandsAndKeepsEveryOther255) {
  struct Case {
    std::string_view name;
    std::vector<std::string> pieces;
    std::string keys;
  };
  // The filter must give up on an unended subnegotiation once it reaches this length and hand back
  // its bytes; otherwise the keys after it would be held for good.
  const std::string longSub = "\xff\xfa\x18" + std::string(StrayTelnetFilter::kLongestSub, 'a');
  // Unlike TelnetFilter, a doubled 255 stays two keys here. In 255 255 241 the first 255 is a key,
  // since no command has 255 as its second byte, while the second one starts a NOP and goes with
  // it.
  const Case cases[] = {
      {"a keep-alive is no taxman", {"\xff\xf1"}, ""},
      {"a window-size report is no Sorceress", {"\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s}, ""},
      {"a window size with an escaped 255, split", {"\xff\xfa\x1f\x00"s, "\xff\xff\x00\x18\xff"s, "\xf0" "A"s}, "A"},
      {"negotiation, split after IAC and after the verb", {"a\xff", "\xfd", "\x01" "b"}, "ab"},
      {"every command byte 240 to 249", {"\xff\xf0\xff\xf1\xff\xf2\xff\xf3\xff\xf4\xff\xf5\xff\xf6\xff\xf7\xff\xf8\xff\xf9" "k"}, "k"},
      {"WILL, WONT, DO and DONT with their options", {"\xff\xfb\x1f\xff\xfc\x01\xff\xfd\x03\xff\xfe\x00" "k"s}, "k"},
      {"a typed 255 before a letter or digit", {"2\xff" "5\xff" "a"}, "2\xff" "5\xff" "a"},
      {"two typed 255s", {"\xff\xff" "x"}, "\xff\xff" "x"},
      {"a typed 255 before a command", {"\xff\xff\xf1" "x"}, "\xff" "x"},
      {"a typed 255 that came last", {"q\xff"}, "q\xff"},
      {"a subnegotiation broken by another IAC", {"\xff\xfa\x1f\xff" "x"}, "\xff\xfa\x1f\xff" "x"},
      {"a subnegotiation that never ends", {longSub}, longSub},
  };
  for (const Case& c : cases) EXPECT_EQ(bridgeKeys(c.pieces), c.keys) << c.name;
}

TEST(TelnetTest, ACommandCutShortIsHeldUntilItsRestComes) {
  StrayTelnetFilter filter;
  Bytes keys;
  for (const std::string& piece : {"\xff\xfd"s, "\xff\xfa\x1f\x00"s}) {
    filter.fromCaller(bytes(piece), keys);
    // Unlike a lone 255, a started command stays held even when nothing more is waiting.
    filter.nothingMoreYet(keys);
    EXPECT_TRUE(keys.empty()) << piece.size();
    // The two-byte piece lacks only its option byte; the longer one lacks the rest of its window
    // size. Both share one filter, so the second pass also shows that the first left nothing
    // behind.
    filter.fromCaller(bytes(piece.size() == 2 ? "\x01" "y" : "\x50\x00\x18\xff\xf0y"s), keys);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), "y");
    keys.clear();
  }
}

TEST(TelnetTest, AByte255ToTheCallerIsDoubled) {
  EXPECT_EQ(telnetEscaped(bytes("a\xff" "b\xff\xff")), bytes("a\xff\xff" "b\xff\xff\xff\xff"));
  // Other high bytes and escape sequences pass through unchanged.
  EXPECT_EQ(telnetEscaped(bytes("\x1b[0m\xdb")), bytes("\x1b[0m\xdb"));
}

}  // namespace
}  // namespace bm2
