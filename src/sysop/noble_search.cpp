/*
 * Finds the one noble a typed name stands for, going from the strictest match to the loosest.
 * findNoble tries the plain names, then the titled name, then whole words; the first step that
 * settles on a noble ends the search. When none does, the answer carries a refusal built from
 * described and, for a name that fits nobody, closestNames. Indexes returned refer to the span the
 * caller passed in.
 */
#include "sysop/noble_search.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/text_utils.h"

namespace bm2 {
namespace {

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // The blank added at the end closes the last word inside the loop. Runs of blanks give no empty
  // words: "Isolde  Fenn" yields ISOLDE and FENN.
  for (const char c : std::string(text) + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(upperCase(word));
      word.clear();
    }
  }
  return words;
}

// Every word of `name` is a whole word of the noble's BBS name or of his
// kingdom name.
bool wordsFit(const Player& noble, const std::vector<std::string>& name) {
  std::vector<std::string> his = wordsOf(noble.bbsName);
  for (std::string& word : wordsOf(noble.name)) his.push_back(std::move(word));
  // all_of is true of an empty list, so without the first test a blank name would fit the whole
  // roll. The words of both names are pooled and their order does not count: "fenn isolde" fits
  // Isolde Fenn.
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](const std::string& word) {
    return std::find(his.begin(), his.end(), word) != his.end();
  });
}

std::string described(const Player& noble) { return noble.bbsName + " (" + noble.name + ")"; }

std::string closestNames(std::span<const Player* const> nobles, std::string_view name) {
  std::vector<std::pair<long, const Player*>> likeness;
  for (const Player* noble : nobles)
    likeness.emplace_back(std::max({nameScore(name, noble->bbsName), nameScore(name, noble->name),
                                    nameScore(name, titledName(*noble))}),
                          noble);
  // A stable sort keeps nobles of equal likeness in roll order.
  std::stable_sort(likeness.begin(), likeness.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string closest;
  // Best scores come first, so the first score of 0 or less ends the list; at most three are
  // named.
  for (std::size_t i = 0; i < likeness.size() && i < 3 && likeness[i].first > 0; ++i)
    closest += (closest.empty() ? "" : ", ") + described(*likeness[i].second);
  return closest;
}

}  // namespace

NobleSearch findNoble(std::span<const Player* const> nobles, std::string_view name) {
  const auto lastThat = [&](auto fits) -> std::optional<std::size_t> {
    // Walks from the last record to the first. The test comes before the decrement, so three
    // nobles are tried as 2, 1, 0, and an empty roll is never indexed.
    for (std::size_t i = nobles.size(); i-- > 0;)
      if (fits(*nobles[i])) return i;
    return std::nullopt;
  };
  if (const auto at = lastThat([&](const Player& noble) {
        return equalsIgnoringCase(noble.bbsName, name) || equalsIgnoringCase(noble.name, name);
      }))
    return {at, {}};
  if (const auto at = lastThat([&](const Player& noble) { return equalsIgnoringCase(titledName(noble), name); }))
    return {at, {}};

  const std::vector<std::string> words = wordsOf(name);
  std::vector<std::size_t> fitting;
  for (std::size_t i = 0; i < nobles.size(); ++i)
    if (wordsFit(*nobles[i], words)) fitting.push_back(i);
  if (fitting.size() == 1) return {fitting.front(), {}};
  if (fitting.size() > 1) {
    std::string whom;
    for (const std::size_t i : fitting) whom += (whom.empty() ? "" : ", ") + described(*nobles[i]);
    return {std::nullopt, "Several on the roll are called " + std::string(name) + ": " + whom +
                              ". Give more of the name."};
  }
  std::string refusal = "Nobody on the roll is called " + std::string(name) + ".";
  if (const std::string closest = closestNames(nobles, name); !closest.empty())
    refusal += " The closest: " + closest + ".";
  return {std::nullopt, refusal};
}

}  // namespace bm2
