/*
 * Checks which files pardon deletes from the data folder and what it reports when a deletion
 * fails. Each test writes files through the rig, calls pardon, then looks at the folder and, where
 * it matters, at door.log.
 */
#include "crown/pardon.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"
#include "fakes/faulty_files.h"

namespace bm2 {
namespace {

using testing::DoorRig;
using testing::FaultyFiles;

// Asks the real file system, not rs.files, so the answer holds even while a test has put a faulty
// layer in place.
bool there(const DoorRig& rig, std::string_view file) { return std::filesystem::exists(rig.rs.dataPath(file)); }

TEST(PardonTest, TheCourtsFourFilesGoAndNothingElse) {
  DoorRig rig;
  for (const char* file : {"bookings.bml", "penaltys.bml", "docket.bml", "judgment.bml", "fines.bml",
                           "messages.bml", "monarchs.bml"})
    rig.dir.write(std::string("bm2/") + file, "x");
  EXPECT_TRUE(pardon(rig.rs));
  for (const char* file : {"bookings.bml", "penaltys.bml", "docket.bml", "judgment.bml"})
    EXPECT_FALSE(there(rig, file)) << file;
  for (const char* file : {"fines.bml", "messages.bml", "monarchs.bml"}) EXPECT_TRUE(there(rig, file)) << file;
}

TEST(PardonTest, MissingFilesAreNoFailure) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  // Only one of the four exists; the three that are absent must neither turn the result false nor
  // leave a line in the log.
  rig.dir.write("bm2/docket.bml", "x");
  EXPECT_TRUE(pardon(rig.rs));
  EXPECT_FALSE(there(rig, "docket.bml"));
  EXPECT_EQ(rig.dir.read("door.log"), "");
}

TEST(PardonTest, AFileThatWillNotGoIsLoggedAndTheRestStillGo) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  for (const char* file : {"bookings.bml", "penaltys.bml", "docket.bml", "judgment.bml"})
    rig.dir.write(std::string("bm2/") + file, "x");
  FaultyFiles faulty(2, FaultyFiles::Mode::Fail);  // the penalty list's removal fails
  rig.rs.files = &faulty;
  // One failure makes the whole result false, yet the two files after it in the order are still
  // deleted.
  EXPECT_FALSE(pardon(rig.rs));
  EXPECT_TRUE(there(rig, "penaltys.bml"));
  for (const char* file : {"bookings.bml", "docket.bml", "judgment.bml"}) EXPECT_FALSE(there(rig, file)) << file;
  EXPECT_EQ(rig.dir.read("door.log"), "Failed to delete bm2/penaltys.bml at the pardon\n");
}

}  // namespace
}  // namespace bm2
