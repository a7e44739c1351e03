/*
 * Starts real programs through PosixProgramStarter and checks the string it returns: empty for a
 * start that worked, else a sentence with the system's reason. The started shell runs on its own,
 * so it leaves its findings in files of a temporary directory, and the test polls for them.
 */
#include "platform/program_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::TempDir;

// What the started program wrote once it ran, waited for up to five seconds.
std::string waitFor(const TempDir& dir, const std::string& file) {
  for (int i = 0; i < 500; ++i) {
    const std::string text = dir.read(file);
    // Text without its final newline counts as not there yet, so half a line is not taken for the
    // answer.
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

TEST(ProgramStartTest, TheProgramRunsApartWithNoneOfTheDoorsDescriptors) {
  TempDir dir;
  // A descriptor the door has open without close-on-exec, as a caller's
  // socket inherited from the BBS is.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 3);
  // dup2 leaves close-on-exec off on the copy, so an exec alone would hand 42 on to the program.
  const int line = ::dup2(opened, 42);
  ::close(opened);
  ASSERT_EQ(line, 42);
  PosixProgramStarter starter;
  // Each listing is written under a .tmp name and then renamed, so the test finds a whole file or
  // none.
  const std::string script = "cd " + dir.path().string() +
                             " && ls /proc/$$/fd > fds.tmp && mv fds.tmp fds"
                             " && ps -o sid= -p $$ > session.tmp && mv session.tmp session";
  EXPECT_EQ(starter.startDetached("/bin/sh", {"-c", script}), "");
  const std::string fds = waitFor(dir, "fds");
  ASSERT_FALSE(fds.empty());
  // The newlines on both sides match 42 as a whole entry, not as part of 142 or 420.
  EXPECT_EQ(fds.find("\n42\n"), std::string::npos) << "the door's line is not the program's: " << fds;
  const std::string session = waitFor(dir, "session");
  ASSERT_FALSE(session.empty());
  EXPECT_NE(std::stol(session), static_cast<long>(::getsid(0))) << "a session of its own";
  EXPECT_GE(::fcntl(line, F_GETFD), 0) << "the door keeps its own";
  ::close(line);
}

TEST(ProgramStartTest, AProgramThatCannotRunSaysWhy) {
  PosixProgramStarter starter;
  EXPECT_EQ(starter.startDetached("/nonexistent/brandmere-sysop", {"publish"}),
            "cannot run /nonexistent/brandmere-sysop: No such file or directory");
}

}  // namespace
}  // namespace bm2
