// Every input kept in tests/fuzz/corpus/NAME goes once more through the
// harness NAME, so that what a fuzzer once found stays mended; and so does
// the empty input, with which every fuzzer starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/files.h"
#include "fuzz/fuzz_target.h"

namespace bm2 {
namespace {

const std::filesystem::path kCorpus = BM2_FUZZ_CORPUS_DIR;

std::vector<std::string> harnessNames() {
  std::vector<std::string> names;
  for (const auto& [name, harness] : fuzz::harnesses()) names.push_back(name);
  return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryKeptInputStillHoldsItsProperties) {
  const fuzz::Harness harness = fuzz::harnesses().at(GetParam());
  std::size_t replayed = 0;
  std::error_code error;
  // With the error code given, a missing directory yields no entries instead of throwing, and the
  // count below then fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus / GetParam(), error)) {
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(entry.path());
    ASSERT_TRUE(bytes) << entry.path();
    try {
      harness(*bytes);
    } catch (const fuzz::Finding& finding) {
      // Records the failure and goes on, so one run names every input that breaks a property.
      ADD_FAILURE() << entry.path().filename() << ": " << finding.what;
    }
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no corpus for " << GetParam();
}

// A fuzzer's first input is always the empty one, whatever its corpus.
TEST_P(CorpusReplay, TheEmptyInputHoldsItsProperties) {
  try {
    fuzz::harnesses().at(GetParam())({});
  } catch (const fuzz::Finding& finding) {
    ADD_FAILURE() << finding.what;
  }
}

// The harness name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(harnessNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The replay above walks the harnesses, so a directory without one would be passed over in
// silence.
TEST(CorpusReplayTest, EveryCorpusHasItsHarness) {
  std::set<std::string> orphans;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (!fuzz::harnesses().contains(entry.path().filename().string())) orphans.insert(entry.path().filename().string());
  }
  // The message is built only on failure, so an empty set's first element is not read.
  EXPECT_TRUE(orphans.empty()) << *orphans.begin();
}

}  // namespace
}  // namespace bm2
