// brandmere-sysop publish and news as the sysop and the door run them: the
// real programs, a caller on the real door, and a publish killed halfway.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "e2e/shell_run.h"
#include "e2e/visit_dialogue.h"
#include "platform/linux_clock.h"
#include "sysop/published_kingdom.h"
#include "sysop/web_readers.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::InstalledKingdom;
using testing::TempDir;

// Waits up to ten seconds for `file` to hold `text`.
bool cameToHold(const TempDir& dir, const std::string& file, const std::string& text) {
  // A thousand looks 10 ms apart make the ten seconds. Polling is needed because the pages may
  // still be on their way when the door has already exited.
  for (int i = 0; i < 1000; ++i) {
    if (dir.read(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The door is left running at its menu, which keeps the kingdom in use through the first publish
// and the news.
TEST(PublishTest, WhileACallerPlaysThePublisherWaitsThenSaysTheKingdomIsBusy) {
  InstalledKingdom kingdom;
  const std::string where = kingdom.dir.path().string();
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  testing::enrolAsGawain(door);
  ASSERT_TRUE(testing::reachTheMenu(door)) << door.received;

  const auto start = std::chrono::steady_clock::now();
  const testing::ShellRun busy = testing::sysopTool("publish " + where + " --wait 1");
  // The clock starts before the tool does, so its start-up counts too; 900 ms leaves a little
  // slack below the one second asked for.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "it waited a little";
  EXPECT_EQ(busy.exitCode, 3) << busy.output;
  EXPECT_NE(busy.output.find("the kingdom is busy, and nothing was published"), std::string::npos) << busy.output;
  // The refused publish must not even have made its folder.
  EXPECT_FALSE(std::filesystem::exists(kingdom.dir.path() / "web"));
  // The logon's news does not wait on him.
  const testing::ShellRun news = testing::sysopTool("news " + where);
  EXPECT_EQ(news.exitCode, 0) << news.output;
  EXPECT_NE(news.output.find("NEWS OF THE REALM"), std::string::npos);

  // He leaves while a second publish waits for him.
  testing::ShellRun waited;
  // The thread writes `waited` by reference, so it may be read only after the join.
  std::thread publisher([&] { waited = testing::sysopTool("publish " + where); });
  // Gives the publisher time to start and find the kingdom in use. Should it be slower than this,
  // it finds the caller gone and the checks below still hold.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  door.type("x");
  // This stays an EXPECT: an ASSERT would return with the thread not yet joined, and destroying a
  // joinable std::thread ends the program.
  EXPECT_EQ(door.exitCode(), 0);
  publisher.join();
  EXPECT_EQ(waited.exitCode, 0) << waited.output;
  EXPECT_NE(kingdom.dir.read("web/kingdom.json").find("\"name\": \"Lord Gawain\""), std::string::npos);
}

TEST(PublishTest, TheBulletinsArePublishedAsTheDepartureWroteThem) {
  InstalledKingdom kingdom;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    testing::enrolAsGawain(door);
    ASSERT_TRUE(testing::reachTheMenu(door)) << door.received;
    door.type("x");
    ASSERT_EQ(door.exitCode(), 0);
  }
  // Both bulletins are kept in memory and then removed from the disk, so the later comparison can
  // only match files that the publish wrote anew.
  const std::string ansi = kingdom.dir.read("bm2stats.ans");
  const std::string plain = kingdom.dir.read("bm2stats.txt");
  // Guards the comparison below, which two empty texts would also pass.
  ASSERT_NE(plain.find("Gawain"), std::string::npos);
  std::filesystem::remove(kingdom.dir.path() / "bm2stats.ans");
  std::filesystem::remove(kingdom.dir.path() / "bm2stats.txt");
  ASSERT_EQ(testing::sysopTool("publish " + kingdom.dir.path().string()).exitCode, 0);
  EXPECT_EQ(kingdom.dir.read("bm2stats.ans"), ansi);
  EXPECT_EQ(kingdom.dir.read("bm2stats.txt"), plain);
}

TEST(PublishTest, TheDoorRefreshesThePagesAfterASavedVisitWithoutHoldingTheCaller) {
  InstalledKingdom kingdom;
  DoorProcess door(kingdom.dir.path(), {"--publish", "web", "DI"}, {{"BM2_LINE", "stdio"}});
  testing::enrolAsGawain(door);
  ASSERT_TRUE(testing::reachTheMenu(door)) << door.received;
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0);
  // The door's exit does not mean that the pages are there, hence the wait for each of them.
  EXPECT_TRUE(cameToHold(kingdom.dir, "web/index.html", "Lord Gawain"));
  EXPECT_TRUE(cameToHold(kingdom.dir, "web/news.txt", "Lord Gawain"));
  // A failed publish logs "Could not publish", which this search would find.
  EXPECT_EQ(kingdom.dir.read("sysmsgs.bm2").find("publish"), std::string::npos) << kingdom.dir.read("sysmsgs.bm2");
}

// The sysop's PUBLISH setting does the same without the option, a relative
// folder inside the kingdom.
TEST(PublishTest, TheKingdomsPublishSettingRefreshesItsPagesAfterAVisit) {
  InstalledKingdom kingdom;
  // The folder is named only in the setting; the door below is started without --publish, so the
  // pages can come from nowhere else.
  ASSERT_EQ(testing::sysopTool("set " + kingdom.dir.path().string() + " PUBLISH=pages").exitCode, 0);
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  testing::enrolAsGawain(door);
  ASSERT_TRUE(testing::reachTheMenu(door)) << door.received;
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0);
  EXPECT_TRUE(cameToHold(kingdom.dir, "pages/index.html", "Lord Gawain"));
  EXPECT_EQ(kingdom.dir.read("sysmsgs.bm2").find("publish"), std::string::npos) << kingdom.dir.read("sysmsgs.bm2");
}

TEST(PublishTest, APublishThatFailsAfterAVisitIsOneLineInTheLogAndTheVisitStands) {
  InstalledKingdom kingdom;
  // A plain file named "blocker" makes "blocker/web" impossible to create whatever rights the test
  // runs with, which removing write permission would not do for root.
  kingdom.dir.write("blocker", "a file where the web folder would be");
  DoorProcess door(kingdom.dir.path(), {"--publish", "blocker/web", "DI"}, {{"BM2_LINE", "stdio"}});
  testing::enrolAsGawain(door);
  ASSERT_TRUE(testing::reachTheMenu(door)) << door.received;
  door.type("x");
  // The failed publish must not change the door's own exit code.
  EXPECT_EQ(door.exitCode(), 0);
  EXPECT_EQ(kingdom.playersOnRoll(), 2u) << "the visit was saved";
  // An ASSERT, since the searches below start from the position of this message.
  ASSERT_TRUE(cameToHold(kingdom.dir, "sysmsgs.bm2", "Could not publish the kingdom to"));
  const std::string log = kingdom.dir.read("sysmsgs.bm2");
  const std::size_t line = log.find("Could not publish the kingdom to");
  // Starting one past the first message, the search finds only a second one.
  EXPECT_EQ(log.find("Could not publish", line + 1), std::string::npos) << log;
  EXPECT_NE(log.find("blocker/web cannot be made", line), std::string::npos) << log;
}

// The publisher started and killed at a moment chosen at random within the
// time a publish takes, over and over: each page is then whole, the old one
// or the new one.
TEST(PublishTest, APublishKilledAtAnyMomentLeavesEachPageOldOrNew) {
  // The date is taken once and shared, so that the kingdoms differ by their variant and not by the
  // day they were written.
  const CalendarDate today = LinuxClock().today();
  const std::vector<std::string> pages = {"web/kingdom.json", "web/index.html", "web/news.txt", "bm2stats.txt"};
  // Publishes one variant in a folder of its own, undisturbed, and returns the bytes of its pages
  // in the order of `pages`.
  const auto publishedPages = [&](int variant) {
    TempDir dir;
    testing::writeFullKingdom(dir.path(), today, variant);
    EXPECT_EQ(testing::sysopTool("publish " + dir.path().string()).exitCode, 0);
    std::vector<std::string> bytes;
    for (const std::string& page : pages) bytes.push_back(dir.read(page));
    return bytes;
  };
  const std::vector<std::string> before = publishedPages(0);
  const std::vector<std::string> after = publishedPages(1);
  // A page that is the same in both variants could not be told old from new, and the count of
  // fresh pages would mean nothing.
  for (std::size_t i = 0; i < pages.size(); ++i) ASSERT_NE(before[i], after[i]) << pages[i];

  TempDir dir;
  // The kingdom here is variant 1, so a publish always writes the `after` pages; the `before`
  // pages are put back by hand ahead of each kill.
  testing::writeFullKingdom(dir.path(), today, 1);
  std::filesystem::create_directories(dir.path() / "web");
  const auto startPublish = [&] {
    // Forked directly rather than run through a shell, so that the pid is the publisher's own and
    // SIGKILL strikes it at once.
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execl(BM2_SYSOP_PATH, BM2_SYSOP_PATH, "publish", dir.path().c_str(), nullptr);
      ::_exit(127);
    }
    return pid;
  };
  // How long one publish takes here, to aim the kills within it.
  const auto start = std::chrono::steady_clock::now();
  ::waitpid(startPublish(), nullptr, 0);
  // The time includes starting the program, as do the delays measured out below.
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

  // The fixed seed repeats the same draws, though the moments still scale with the time measured
  // on this machine.
  std::mt19937 dice(20270105);
  // The range runs to one and a half times a publish: if one takes 20000 us, kills fall between 0
  // and 30000 us, some of them after it has finished.
  std::uniform_int_distribution<long> moment(0, took.count() * 3 / 2);
  int halfway = 0;  // kills that left some pages new and some old
  for (int kill = 0; kill < 40; ++kill) {
    // Resets the pages to the old bytes, or those left by the previous round would pass for new
    // ones.
    for (std::size_t i = 0; i < pages.size(); ++i) dir.write(pages[i], before[i]);
    const pid_t pid = startPublish();
    // A publisher that ends before the kill stays a zombie until waitpid collects it, so its pid
    // cannot pass to another process in between.
    std::this_thread::sleep_for(std::chrono::microseconds(moment(dice)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    int fresh = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const std::string now = dir.read(pages[i]);
      // A page cut short, emptied or mixed equals neither text and fails.
      EXPECT_TRUE(now == before[i] || now == after[i]) << pages[i] << " after kill " << kill << ": " << now.size()
                                                       << " bytes";
      fresh += now == after[i];
    }
    // Adds one when the kill fell between pages: 2 fresh of 4 counts, 0 or 4 do not.
    halfway += fresh > 0 && fresh < static_cast<int>(pages.size());
  }
  // The count is reported and not checked, because where the kills land depends on the machine's
  // timing.
  RecordProperty("kills_between_pages", halfway);
  std::printf("a publish took %ld us; %d of 40 kills fell between its pages\n", static_cast<long>(took.count()), halfway);
}

}  // namespace
}  // namespace bm2
