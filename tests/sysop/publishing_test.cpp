/*
 * Publishes whole kingdoms from disk through publishKingdom and examines the files that come out.
 * The hostile kingdom is written first, dated from a fake clock, and the JSON, page, news and
 * bulletins are then read back and compared with the names and notices it was built from. The
 * later tests put something in the way: a caller holding the kingdom, a missing file, a web folder
 * that cannot be made, or a fault at each file step in turn. In these the outcome and whatever is
 * left on disk matter more than the text.
 */
#include "sysop/publishing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/kingdom_hold.h"
#include "fakes/door_rig.h"
#include "fakes/fake_clock.h"
#include "fakes/faulty_files.h"
#include "sysop/published_kingdom.h"
#include "sysop/web_readers.h"

namespace bm2 {
namespace {

using testing::FakeClock;
using testing::Json;
using testing::TempDir;

// The pages that the step-by-step test restores before each run and compares after it.
const std::vector<std::string> kPages = {"web/kingdom.json", "web/index.html", "web/news.txt"};

// A hostile kingdom already published, with a wait of up to 10 allowed. The constructor does not
// check the outcome, so a test that needs a success asserts it first.
struct Published {
  Published() {
    testing::writeHostileKingdom(dir.path(), clock.date);
    publication = publishKingdom(files, clock, dir.path(), dir.path() / "web", 10);
  }
  std::string read(const std::string& file) const { return dir.read(file); }
  // Members are destroyed in reverse order, so files lets go of the kingdom before dir goes; keep
  // dir declared above it.
  TempDir dir;
  FakeClock clock;
  PosixFileLayer files;
  Publication publication;
};

TEST(PublishingTest, ThePagesNameTheNoblesAsEveryCallerSeesThemInTheirOrder) {
  Published kingdom;
  ASSERT_EQ(kingdom.publication.outcome, Publication::Outcome::kPublished);
  const std::vector<testing::HostileNoble>& nobles = testing::hostileNobles();

  const std::optional<Json> json = testing::JsonReader::read(kingdom.read("web/kingdom.json"));
  ASSERT_TRUE(json) << kingdom.read("web/kingdom.json");
  EXPECT_EQ((*json)["made"].text, "12/22/26");
  EXPECT_EQ((*json)["kingdomDate"].text, "12/22/26");
  EXPECT_EQ((*json)["monarch"]["name"].text, nobles[0].shown);
  // The clock stands at 12/22/26 and the last crowning was written seven days earlier, which also
  // gives the reign of 7 days checked below.
  EXPECT_EQ((*json)["monarch"]["crowned"].text, "12/15/26");
  const Json& rankings = (*json)["rankings"];
  ASSERT_EQ(rankings.items.size(), nobles.size());
  for (std::size_t i = 0; i < nobles.size(); ++i) {
    EXPECT_EQ(rankings[i]["name"].text, nobles[i].shown) << i;
    EXPECT_EQ(rankings[i]["situation"].text, nobles[i].shown == "Lord Gawain" ? "Questing" : "In Camelot") << i;
    // The one fief is the city in county 13, whose owner is stored under the title and name that
    // callers see, "Lady &amp; Co".
    EXPECT_EQ(rankings[i]["fiefs"].number, nobles[i].shown == "Lady &amp; Co" ? 1 : 0) << i;
  }
  EXPECT_EQ((*json)["rulers"][1]["reignDays"].number, 7);
  // Four messages were posted. Two are addressed to someone other than the public, and of the two
  // public notices the one from 12/15/26 is seven days old and stays, while the one from 12/14/26
  // is eight and goes.
  ASSERT_EQ((*json)["notices"].items.size(), 1u) << "the week-old notice stands, the older one does not";
  const Json& notice = (*json)["notices"][0];
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(notice["lines"][i].text, testing::hostileNoticeLines()[i]);
  EXPECT_EQ(notice["from"].text, "The \"Town\" <Crier>");

  const std::string page = kingdom.read("web/index.html");
  const std::vector<std::string> cells = testing::elementsOpenedBy(page, "<td class=\"name\">");
  ASSERT_EQ(cells.size(), nobles.size() + 2);
  for (std::size_t i = 0; i < nobles.size(); ++i) EXPECT_EQ(testing::pageText(cells[i]).value().at(0), nobles[i].shown);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<h1>", page.find("<h1>") + 1), std::string::npos);

  const std::string news = kingdom.read("web/news.txt");
  // The fourth of these names was stored with escape characters, so finding its shown form here
  // means they were taken out and the rest was kept.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(news.find(nobles[i].shown), std::string::npos) << i;
  EXPECT_EQ(news.find('\x1b'), std::string::npos);
  EXPECT_NE(news.find("-- The \"Town\" <Crier>"), std::string::npos);
}

// The three secrets stay out for different reasons: one is in a private letter, one in a
// proclamation to the subjects, and one in a public notice that is too old.
TEST(PublishingTest, NoLetterProclamationOrLapsedNoticeLeavesTheKingdom) {
  Published kingdom;
  for (const char* file : {"web/kingdom.json", "web/index.html", "web/news.txt", "bm2stats.txt"})
    for (const std::string& secret : testing::kingdomSecrets())
      EXPECT_EQ(kingdom.read(file).find(secret), std::string::npos) << secret << " in " << file;
}

TEST(PublishingTest, TheBulletinsAreWrittenBesideTheKingdomAsTheDepartureWritesThem) {
  Published kingdom;
  const std::string plain = kingdom.read("bm2stats.txt");
  EXPECT_NE(plain.find("BRANDMERE TOP TEN"), std::string::npos);
  EXPECT_NE(plain.find("Lady &amp; Co"), std::string::npos);
  EXPECT_NE(kingdom.read("bm2stats.ans").find("\033[0;1;33;40m"), std::string::npos);
  // The .new names are used while writing, and a finished publish must leave none of them behind.
  for (const char* staged : {"bm2stats.txt.new", "web/.index.html.new", "web/.kingdom.json.new", "web/.news.txt.new"})
    EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / staged)) << staged;
}

TEST(PublishingTest, WhileACallerPlaysItWaitsThenWritesNothing) {
  TempDir dir;
  FakeClock clock;
  testing::writeHostileKingdom(dir.path(), clock.date);
  // A second file layer plays the caller. It has to stay alive through the publish, since the hold
  // goes when the layer does.
  PosixFileLayer caller;
  ASSERT_TRUE(caller.holdAlone(dir.path() / "bm2" / kInUseFile));
  PosixFileLayer files;
  const Publication publication = publishKingdom(files, clock, dir.path(), dir.path() / "web", 2);
  EXPECT_EQ(publication.outcome, Publication::Outcome::kBusy);
  // The fake clock has moved by exactly the wait that was allowed, 2, so the publish used all of
  // it before giving up.
  EXPECT_DOUBLE_EQ(clock.time, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "web"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bm2stats.txt"));
}

TEST(PublishingTest, WhatCannotBeReadOrWrittenIsSaidAndNothingElseIsTouched) {
  struct Case {
    const char* name;
    const char* spoil;  // a file of the kingdom to spoil, or nothing
    const char* webDir;
    const char* problem;
  };
  const Case cases[] = {
      {"no users file", "bm2/users.bml", "web", "users.bml cannot be read."},
      {"a web folder under a file", nullptr, "blocker/web", "blocker/web cannot be made: Not a directory."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakeClock clock;
    testing::writeHostileKingdom(dir.path(), clock.date);
    // Written in both cases, though only the second needs it: blocker/web cannot be a folder while
    // blocker is a file.
    dir.write("blocker", "a file, not a folder");
    if (c.spoil) std::filesystem::remove(dir.path() / c.spoil);
    PosixFileLayer files;
    const Publication publication = publishKingdom(files, clock, dir.path(), dir.path() / c.webDir, 0);
    EXPECT_EQ(publication.outcome, Publication::Outcome::kFailed) << c.name;
    ASSERT_EQ(publication.problems.size(), 1u) << c.name;
    // Only the end is compared, because the path in front of it changes with each temporary
    // folder.
    EXPECT_TRUE(publication.problems[0].ends_with(c.problem)) << publication.problems[0];
  }
}

// Every step of a publish stopped in turn, by failure or by a crash that
// leaves a write half done: each page is then the old one or the new one.
TEST(PublishingTest, APublishStoppedAtAnyStepLeavesEachPageOldOrNew) {
  TempDir dir;
  FakeClock clock;
  testing::writeHostileKingdom(dir.path(), clock.date);
  {
    PosixFileLayer files;  // lets go of the kingdom when it goes
    ASSERT_EQ(publishKingdom(files, clock, dir.path(), dir.path() / "web", 0).outcome, Publication::Outcome::kPublished);
  }
  std::vector<std::string> before;
  for (const std::string& page : kPages) before.push_back(dir.read(page));
  // The new kingdom: a day on, its notice lapsed and a new monarch's reign longer.
  clock.date.day = 23;
  // Builds the expected new pages in a folder of their own. The kingdom's dates all follow
  // clock.date, so moving it one day makes these pages differ from the old ones.
  PosixFileLayer fresh;
  TempDir next;
  testing::writeHostileKingdom(next.path(), clock.date);
  ASSERT_EQ(publishKingdom(fresh, clock, next.path(), next.path() / "web", 0).outcome, Publication::Outcome::kPublished);
  std::vector<std::string> after;
  for (const std::string& page : kPages) after.push_back(next.read(page));

  // Counts the stops that came after at least one page was already new. Without such a stop the
  // test would prove nothing about a half-finished publish.
  int stopsAfterAPageChanged = 0;
  for (const testing::FaultyFiles::Mode mode : {testing::FaultyFiles::Mode::Fail, testing::FaultyFiles::Mode::Crash}) {
    // Each round puts the fault one step later, until a publish needs fewer steps than that. If it
    // took 12, round 13 would run clean and end this mode. The limit of 100 stops a loop that
    // never gets there.
    for (int step = 1;; ++step) {
      ASSERT_LT(step, 100);
      // Old pages beside the new kingdom, put back every round so that no run starts from what the
      // last one left.
      for (std::size_t i = 0; i < kPages.size(); ++i) dir.write(kPages[i], before[i]);
      testing::writeHostileKingdom(dir.path(), clock.date);
      testing::FaultyFiles faulty(step, mode);
      bool crashed = false;
      try {
        // Published and failed are both fair answers here, but not busy: a stopped run must not
        // keep the kingdom held against the next one.
        EXPECT_NE(publishKingdom(faulty, clock, dir.path(), dir.path() / "web", 0).outcome,
                  Publication::Outcome::kBusy);
      } catch (const testing::Crash&) {
        crashed = true;
      }
      bool changed = false;
      for (std::size_t i = 0; i < kPages.size(); ++i) {
        const std::string now = dir.read(kPages[i]);
        EXPECT_TRUE(now == before[i] || now == after[i]) << kPages[i] << " at step " << step;
        changed = changed || now != before[i];
      }
      // A stop counts if the run crashed or reached the faulty step; a clean run changes pages too
      // and must not be counted.
      if (changed && (crashed || faulty.steps() >= step)) ++stopsAfterAPageChanged;
      if (!crashed && faulty.steps() < step) break;  // the publish ran to its end untouched
    }
  }
  EXPECT_GT(stopsAfterAPageChanged, 0);
}

}  // namespace
}  // namespace bm2
