#include "platform/file_layer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <vector>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::TempDir;

// The disk fills while a record is being added: the file is held to this
// many bytes, as a full disk or a quota would hold it.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    ::sigaction(SIGXFSZ, nullptr, &oldAction_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
    rlimit limit = oldLimit_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit oldLimit_{};
  struct sigaction oldAction_ {};
};

TEST(PosixFileLayerTest, ARecordThatCannotBeAddedWholeLeavesTheFileAsItWas) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "bm2" / "messages.bml";
  dir.write("bm2/messages.bml", std::string(247, 'a'));
  PosixFileLayer files;
  const std::vector<std::uint8_t> record(247, 'b');
  bool added = true;
  {
    // Nothing else may write while the disk is full, the test's own report included.
    FullDisk disk(300);
    added = files.append(path, record);
  }
  EXPECT_FALSE(added);
  EXPECT_EQ(dir.read("bm2/messages.bml"), std::string(247, 'a'));

  // With room again the record goes on the end, whole.
  EXPECT_TRUE(files.append(path, record));
  EXPECT_EQ(dir.read("bm2/messages.bml"), std::string(247, 'a') + std::string(247, 'b'));
}

TEST(PosixFileLayerTest, AFlushedWriteReplacesTheFileOrReportsAFullDisk) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "bm2" / "users.bml.new";
  dir.write("bm2/users.bml.new", "an older try");
  PosixFileLayer files;
  const std::vector<std::uint8_t> roll(272, 'r');
  EXPECT_TRUE(files.writeFlushed(path, roll));
  EXPECT_EQ(dir.read("bm2/users.bml.new"), std::string(272, 'r'));
  bool written = true;
  {
    FullDisk disk(100);
    written = files.writeFlushed(path, roll);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(files.writeFlushed(dir.path() / "no such room" / "users.bml.new", roll));
}

}  // namespace
}  // namespace bm2
