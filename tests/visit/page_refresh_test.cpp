/*
 * Checks when the end of a visit starts the publisher program, and with what arguments. Each test
 * builds a loaded visit, changes one condition and leaves through exitPath; the fake programs then
 * show what was started. The publisher runs only for a visit that was really saved and has a
 * folder to publish to, and its failure to start must not undo the save.
 */
#include "visit/page_refresh.h"

#include <gtest/gtest.h>

#include "camelot/rankings.h"
#include "door/exit_path.h"
#include "entry/entry.h"
#include "fakes/fake_programs.h"
#include "fakes/faulty_files.h"
#include "fakes/kingdom_fixture.h"
#include "visit/kingdom_load.h"
#include "visit/users_load.h"

namespace bm2 {
namespace {

using testing::DoorRig;
using testing::FakePrograms;

constexpr const char* kToday = "12/22/26";

// Kay leaves Camelot at the end of his visit, the sysop having asked for the
// pages at every save.
struct Leaving {
  // The caller, the date and the log name are set before the two loads. Saving is switched on
  // after them, as a finished arrival would have it; with doNotSave true nothing would be
  // published.
  Leaving() {
    testing::installKingdom(rig, {testing::arthur(kToday), newPlayer("KAY", "Kay", true, false, true, kToday)});
    rig.rs.callerName = "KAY";
    rig.rs.today = kToday;
    rig.rs.logFileName = "door.log";
    loadKingdom(rig.rs);
    loadUsers(rig.rs);
    rig.rs.doNotSave = false;
    // The run state keeps a pointer to a member of this struct, so a Leaving must stay where it
    // was built and not be copied.
    rig.rs.programs = &programs;
    rig.rs.host.publishTo = "/srv/www/brandmere";
    rig.rs.host.publisher = "/opt/brandmere/bin/brandmere-sysop";
  }
  void leave() { EXPECT_TRUE(playTheCall(rig.rs, [&] { exitPath(rig.rs); })); }
  DoorRig rig;
  FakePrograms programs;
};

TEST(PageRefreshTest, ASavedVisitStartsThePublisherOnTheKingdomWithTheLog) {
  Leaving visit;
  visit.leave();
  ASSERT_EQ(visit.programs.started.size(), 1u);
  EXPECT_EQ(visit.programs.started[0].program, "/opt/brandmere/bin/brandmere-sysop");
  EXPECT_EQ(visit.programs.started[0].args,
            (std::vector<std::string>{"publish", visit.rig.dir.path().string(), "--to", "/srv/www/brandmere", "--log",
                                      (visit.rig.dir.path() / "door.log").string()}));
  // A publisher that starts leaves no line of its own in the log.
  EXPECT_EQ(visit.rig.dir.read("door.log"), "");
}

TEST(PageRefreshTest, NoPagesWithoutAWebFolderOrAfterAVisitLeftUnsaved) {
  struct Case {
    const char* name;
    void (*arrange)(Leaving&);
  };
  const Case cases[] = {
      {"no --publish", [](Leaving& v) { v.rig.rs.host.publishTo.reset(); }},
      {"a Stranger", [](Leaving& v) { v.rig.rs.player.name = "Stranger"; }},
      {"an arrival cut short", [](Leaving& v) { v.rig.rs.doNotSave = true; }},
  };
  for (const Case& c : cases) {
    Leaving visit;
    // Runs after the constructor, so it overrides the settings that would otherwise lead to
    // publishing.
    c.arrange(visit);
    visit.leave();
    EXPECT_TRUE(visit.programs.started.empty()) << c.name;
  }
  // A save that fails tells of nothing new.
  Leaving visit;
  // The bulletins are written first; the step after them stages the new counties file.
  testing::FaultyFiles counting(0, testing::FaultyFiles::Mode::Fail);
  // Step 0 matches no step, so this pass only counts. Were the bulletins to take 4 steps, the
  // fifth would be the one to fail below.
  visit.rig.rs.files = &counting;
  writeBulletins(visit.rig.rs);
  testing::FaultyFiles faulty(counting.steps() + 1, testing::FaultyFiles::Mode::Fail);
  visit.rig.rs.files = &faulty;
  visit.leave();
  EXPECT_NE(visit.rig.console.shown.find("could not set this day's deeds"), std::string::npos);
  EXPECT_TRUE(visit.programs.started.empty());
}

TEST(PageRefreshTest, APublisherThatCannotStartIsOneLineInTheLogAndTheVisitStandsSaved) {
  Leaving visit;
  visit.programs.refusal = "cannot run /opt/brandmere/bin/brandmere-sysop: No such file or directory";
  const std::string before = visit.rig.dir.read("bm2/users.bml");
  // Kay is already last on the roll, so his move to the end changes nothing; the new purse makes
  // sure the saved file differs from the old.
  visit.rig.rs.player.purse = 777;
  visit.leave();
  EXPECT_EQ(visit.rig.dir.read("door.log"),
            "Could not publish the kingdom to /srv/www/brandmere: cannot run /opt/brandmere/bin/brandmere-sysop: "
            "No such file or directory\n");
  EXPECT_NE(visit.rig.dir.read("bm2/users.bml"), before);
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bak"), before);
}

}  // namespace
}  // namespace bm2
