/*
 * Proves that a change to several files takes effect as a whole or not at all. A journal names the
 * staged files with their sizes and checksums, and a later recovery either finishes the change
 * from it or drops it. The tests first check the journal's text and the names it may hold, then
 * whole changes in a small directory. Last they stop the change, and then its recovery, at one
 * step after another and look at what is left.
 */
#include "platform/file_journal.h"

#include <gtest/gtest.h>

#include <map>

#include "fakes/door_rig.h"
#include "fakes/faulty_files.h"

namespace bm2 {
namespace {

using testing::Crash;
using testing::FaultyFiles;
using testing::TempDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FileJournalTest, AJournalReadsBackAsWrittenAndNothingElseReads) {
  // A rename carries the staged name, the final name, the size and the checksum; the second list
  // names files to remove. The checksum 0x0badf00d starts with a zero digit, which must be written
  // out, as the expected line below shows.
  const Journal journal{{{"counties.bak.new", "counties.bak", 7284, 0x0badf00d}, {"users.new", "users.bml", 0, 0}},
                        {"fines.bml"}};
  const std::vector<std::uint8_t> bytes = encodeJournal(journal);
  EXPECT_EQ(decodeJournal(bytes), journal);
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end())
                  .starts_with("BM2 JOURNAL 1\nrename counties.bak.new counties.bak 7284 0badf00d\n"));

  // Every cut of it is torn, and so is every change of one byte.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(decodeJournal(std::span(bytes).first(cut))) << "cut at " << cut;
    std::vector<std::uint8_t> altered = bytes;
    altered[cut] ^= 0x01;
    EXPECT_FALSE(decodeJournal(altered)) << "byte " << cut;
  }

  // Whole and well summed, but naming what a journal may not.
  const struct {
    const char* from;
    const char* to;
  } unfit[] = {{"../users.bml", "users.bml"}, {"users.new", "/etc/passwd"}, {"a b", "users.bml"},
               {"..", "users.bml"},          {"users.new", ""},            {"users.new", "bm2/users.bml"}};
  for (const auto& names : unfit) {
    // Encoding takes these names without complaint, so it is the decoding that must refuse them. A
    // correct checksum alone does not make a journal fit to act on.
    EXPECT_FALSE(decodeJournal(encodeJournal({{{names.from, names.to, 1, 2}}, {}}))) << names.from << " " << names.to;
  }
}

TEST(FileJournalTest, NamesAreChecked) {
  EXPECT_TRUE(plainFileName("newthugs.bml"));
  EXPECT_TRUE(plainFileName("counties.bak.new"));
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "a b", "caf\xc3\xa9", "x\n"}) EXPECT_FALSE(plainFileName(name)) << name;
  EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);  // the check value every CRC-32 gives
}

// A directory of four files and a change to three of them: two replaced with
// backups, one removed.
struct Scene {
  Scene() {
    dir.write("bm2/realm.bml", "old realm");
    dir.write("bm2/roll.bml", "old roll");
    dir.write("bm2/fines.bml", "old fines");
    dir.write("bm2/other.bml", "untouched");
  }
  std::filesystem::path bm2() const { return dir.path() / "bm2"; }
  // The set mixes both kinds of change, and the new realm is longer than the old one, so a file
  // only partly replaced would show in its content.
  std::vector<FileChange> changes() const {
    std::vector<FileChange> set;
    set.push_back(FileChange::replace("realm.bml", bytesOf("new realm, longer")).keeping("realm.bak"));
    set.push_back(FileChange::replace("roll.bml", bytesOf("new roll")).keeping("roll.bak"));
    set.push_back(FileChange::removal("fines.bml"));
    return set;
  }
  std::string state() const { return stateOf(bm2()); }
  // "old", "new", or what the mix is.
  static std::string stateOf(const std::filesystem::path& bm2) {
    // Reads the six files and compares all of them at once. A missing file counts as "-", so a
    // backup that appears without its new file, or a removal done alone, is a mixture and not
    // "old" or "new". It takes the directory as an argument so that copies of a scene can be
    // judged too.
    std::map<std::string, std::string> seen;
    PosixFileLayer files;
    for (const char* name : {"realm.bml", "roll.bml", "fines.bml", "realm.bak", "roll.bak", "other.bml"}) {
      const auto bytes = files.read(bm2 / name);
      seen[name] = bytes ? std::string(bytes->begin(), bytes->end()) : "-";
    }
    const std::map<std::string, std::string> before = {{"realm.bml", "old realm"}, {"roll.bml", "old roll"},
                                                       {"fines.bml", "old fines"}, {"realm.bak", "-"},
                                                       {"roll.bak", "-"},          {"other.bml", "untouched"}};
    const std::map<std::string, std::string> after = {{"realm.bml", "new realm, longer"}, {"roll.bml", "new roll"},
                                                      {"fines.bml", "-"}, {"realm.bak", "old realm"},
                                                      {"roll.bak", "old roll"}, {"other.bml", "untouched"}};
    if (seen == before) return "old";
    if (seen == after) return "new";
    std::string mix;
    for (const auto& [name, content] : seen) mix += name + "=" + content + " ";
    return mix;
  }
  TempDir dir;
};

TEST(FileJournalTest, AWholeChangeLeavesNoJournalAndNothingStaged) {
  Scene scene;
  PosixFileLayer files;
  EXPECT_EQ(changeFilesTogether(files, scene.bm2(), scene.changes()), FileChangeOutcome::kChanged);
  EXPECT_EQ(scene.state(), "new");
  // Counts what is in the directory, as a staged file or a journal left behind would not show in
  // state().
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scene.bm2())) ++entries;
  EXPECT_EQ(entries, 5u);  // realm, roll and their backups, other
  EXPECT_EQ(recoverFileChanges(files, scene.bm2()).kind, FileRecovery::Kind::kNothing);

  // A change left half made by a crash is finished before the next one starts.
  scene.dir.write("bm2/other.new", "left behind");
  const std::vector<std::uint8_t> left = bytesOf("left behind");
  // A journal made by hand as a crash would leave it. Its size and checksum match the staged file,
  // so the recovery can finish the change.
  const std::vector<std::uint8_t> journal = encodeJournal({{{"other.new", "other.bml", left.size(), crc32(left)}}, {}});
  scene.dir.write(std::string("bm2/") + kJournalFile, std::string(journal.begin(), journal.end()));
  EXPECT_EQ(changeFilesTogether(files, scene.bm2(), {{FileChange::replace("roll.bml", bytesOf("newer roll"))}}),
            FileChangeOutcome::kChanged);
  EXPECT_EQ(scene.dir.read("bm2/other.bml"), "left behind");
  EXPECT_EQ(scene.dir.read("bm2/roll.bml"), "newer roll");

  // A name outside the directory changes nothing at all.
  std::vector<FileChange> escaping = scene.changes();
  // One bad name refuses the whole set, even though the three changes before it are good and come
  // first.
  escaping.push_back(FileChange::replace("../escape", bytesOf("x")));
  Scene other;
  EXPECT_EQ(changeFilesTogether(files, other.bm2(), escaping), FileChangeOutcome::kUnchanged);
  EXPECT_EQ(other.state(), "old");
}

// A step of the change fails, or the machine stops there; then the recovery
// of the next start may stop at any of its own steps too, and the one after
// it must still leave every file old or every file new.
TEST(FileJournalTest, ACrashAtAnyStepOfTheChangeOrOfItsRecoveryLeavesAllOldOrAllNew) {
  std::map<std::string, int> outcomes;
  for (const FaultyFiles::Mode mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Crash}) {
    // Each round puts the fault one step later in a fresh scene. The loop ends when the change
    // needed fewer steps than that, so each step has had its turn; the limit of 100 stops a loop
    // that would never end.
    for (int step = 1;; ++step) {
      ASSERT_LT(step, 100);
      Scene scene;
      FaultyFiles faulty(step, mode);
      bool crashed = false;
      // Stays empty only after a crash, so it may be read in the branch for changes that returned.
      std::optional<FileChangeOutcome> outcome;
      try {
        outcome = changeFilesTogether(faulty, scene.bm2(), scene.changes());
      } catch (const Crash&) {
        crashed = true;
      }
      if (!crashed) {
        // A change that returned is whole as it is, and says which way.
        EXPECT_EQ(scene.state(), *outcome == FileChangeOutcome::kChanged ? "new" : "old") << "step " << step;
        EXPECT_FALSE(std::filesystem::exists(scene.bm2() / kJournalFile)) << "step " << step;
        // No crash happened, so there is no recovery to try. Either the fault was never met and
        // this mode is done, or the failure was handled and the next step follows.
        if (faulty.steps() < step) break;
        continue;
      }
      for (int recoveryStep = 1;; ++recoveryStep) {
        ASSERT_LT(recoveryStep, 100);
        // Recovery alters the directory, so each trial works on its own copy of the same crashed
        // scene.
        TempDir copy;
        std::filesystem::copy(scene.bm2(), copy.path() / "bm2",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The first recovery may itself crash. The second, on the real file layer, must then
        // finish the work from whatever the first one left.
        FaultyFiles again(recoveryStep, FaultyFiles::Mode::Crash);
        bool recoveryCrashed = false;
        try {
          recoverFileChanges(again, copy.path() / "bm2");
        } catch (const Crash&) {
          recoveryCrashed = true;
        }
        PosixFileLayer files;
        const FileRecovery last = recoverFileChanges(files, copy.path() / "bm2");
        const std::string state = Scene::stateOf(copy.path() / "bm2");
        EXPECT_TRUE(state == "old" || state == "new") << "step " << step << ", recovery step " << recoveryStep
                                                      << ": " << state;
        EXPECT_NE(last.kind, FileRecovery::Kind::kStuck);
        EXPECT_FALSE(std::filesystem::exists(copy.path() / "bm2" / kJournalFile));
        // Counts which way each crash ended, so that the test can show at the end that it met both
        // results.
        ++outcomes[state];
        // A recovery that ran to its end met no fault, so all of its steps have been tried for
        // this crash.
        if (!recoveryCrashed) break;
      }
    }
  }
  // The loop met crashes on both sides of the moment the change takes effect.
  EXPECT_GT(outcomes["old"], 0);
  EXPECT_GT(outcomes["new"], 0);
}

TEST(FileJournalTest, AJournalThatCannotBeTrustedIsDroppedAndSaysWhy) {
  const struct {
    const char* name;
    bool stageWhole;  // the staged file is there as the journal names it
    bool tornJournal;
    FileRecovery::Kind kind;
    const char* note;
  } cases[] = {
      {"all staged", true, false, FileRecovery::Kind::kRolledForward, "was finished: roll.bml"},
      {"staged file changed", false, false, FileRecovery::Kind::kDiscarded, "roll.new is not as written"},
      {"torn journal", true, true, FileRecovery::Kind::kDiscarded, "its journal was torn"},
  };
  for (const auto& c : cases) {
    Scene scene;
    // The changed text is longer than the 8 bytes the journal names and has another checksum, so
    // the staged file must not replace the old one.
    scene.dir.write("bm2/roll.new", c.stageWhole ? "new roll" : "new roll, but not as journalled");
    std::vector<std::uint8_t> journal = encodeJournal({{{"roll.new", "roll.bml", 8, crc32(bytesOf("new roll"))}}, {}});
    // Three bytes less make the journal unreadable. The staged file is whole in this case, but
    // without a whole journal to vouch for it, it is not used.
    if (c.tornJournal) journal.resize(journal.size() - 3);
    scene.dir.write(std::string("bm2/") + kJournalFile, std::string(journal.begin(), journal.end()));
    PosixFileLayer files;
    const FileRecovery recovery = recoverFileChanges(files, scene.bm2());
    EXPECT_EQ(recovery.kind, c.kind) << c.name;
    ASSERT_EQ(recovery.notes.size(), 1u) << c.name;
    EXPECT_NE(recovery.notes[0].find(c.note), std::string::npos) << c.name << ": " << recovery.notes[0];
    // Only the finished change may touch roll.bml. In both other cases the old content stays, and
    // the journal is gone in all three, so the next start does not meet it again.
    EXPECT_EQ(scene.dir.read("bm2/roll.bml"), c.kind == FileRecovery::Kind::kRolledForward ? "new roll" : "old roll")
        << c.name;
    EXPECT_FALSE(std::filesystem::exists(scene.bm2() / kJournalFile)) << c.name;
  }
}

}  // namespace
}  // namespace bm2
