#include "platform/linux_line.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "door/door_exit.h"
#include "platform/linux_clock.h"
#include "door/input.h"
#include "door/terminal.h"
#include "fakes/door_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

// A line over a socket that counts its reads and writes of the descriptor.
class CountingLine : public FdLine {
 public:
  using FdLine::FdLine;
  ~CountingLine() override { close(); }
  CountingLine(const CountingLine&) = delete;
  CountingLine& operator=(const CountingLine&) = delete;
  int reads = 0;
  int writes = 0;
  int looks = 0;  // polls of no wait

 protected:
  int lookAtCaller() override {
    ++looks;
    return FdLine::lookAtCaller();
  }
  ssize_t readFromCaller(std::uint8_t* into, std::size_t most) override {
    ++reads;
    return FdLine::readFromCaller(into, most);
  }
  ssize_t writeToCaller(const std::uint8_t* bytes, std::size_t length) override {
    ++writes;
    return FdLine::writeToCaller(bytes, length);
  }
};

// A caller on the far end of a local socket, the door's end read by `Line`.
template <class Line>
struct CallOnASocket {
  CallOnASocket() {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    line = std::make_unique<Line>(fds[0], fds[0], false);
  }
  ~CallOnASocket() {
    line.reset();
    ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
  }
  void callerTypes(const std::string& bytes) { ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  std::string callerReads() {
    std::string got;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return got;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void hangUp() {
    ::close(fds[1]);
    fds[1] = -1;
  }

  int fds[2] = {-1, -1};
  std::unique_ptr<Line> line;
};
using SocketCall = CallOnASocket<FdLine>;


TEST(LinuxLineTest, BytesPassBothWaysAndCountAsSentOnceTheKernelHasThem) {
  SocketCall call;
  call.callerTypes("hi");
  EXPECT_EQ(call.line->peekByte(), 'h');
  EXPECT_EQ(call.line->getByte(), 'h');
  EXPECT_EQ(call.line->getByte(), 'i');
  EXPECT_EQ(call.line->getByte(), -1);
  for (const char c : std::string("Hail!")) ASSERT_EQ(call.line->putByte(static_cast<std::uint8_t>(c)), 0);
  EXPECT_EQ(call.line->transmitCount(), 0);
  EXPECT_EQ(call.line->descriptor(true), -1);  // nothing queued: no wake for room
  EXPECT_EQ(call.callerReads(), "Hail!");
  EXPECT_TRUE(call.line->carrier());
}

TEST(LinuxLineTest, TelnetEnterArrivesAsOneCarriageReturn) {
  SocketCall call;
  call.callerTypes(std::string("a\r\nb\r\0c\r", 8));
  std::string got;
  for (int byte; (byte = call.line->getByte()) >= 0;) got += static_cast<char>(byte);
  EXPECT_EQ(got, "a\rb\rc\r");
}

TEST(LinuxLineTest, AFullReceiveRingDropsWhatDoesNotFit) {
  SocketCall call;
  call.callerTypes(std::string(300, 'k'));
  int count = 0;
  while (call.line->getByte() >= 0) ++count;
  EXPECT_EQ(count, 128);
  call.line->emptyReceive();
  EXPECT_EQ(call.line->getByte(), -1);
}

TEST(LinuxLineTest, ACallerWhoStopsReadingFillsTheTransmitRing) {
  SocketCall call;
  int accepted = 0;
  while (accepted < 1000000 && call.line->putByte('x') == 0) ++accepted;
  EXPECT_LT(accepted, 1000000);
  EXPECT_GE(call.line->transmitCount(), 1024);
  EXPECT_EQ(call.line->descriptor(true), call.fds[0]);  // a wait wakes when the caller reads
}

TEST(LinuxLineTest, AHungUpPeerIsALostCarrierNeverACrash) {
  SocketCall call;
  EXPECT_FALSE(call.line->hungUp());
  call.hangUp();
  EXPECT_EQ(call.line->peekByte(), -1);  // the end shows at the next read
  EXPECT_FALSE(call.line->carrier());
  EXPECT_TRUE(call.line->hungUp());  // for good: no second look at the carrier
  EXPECT_EQ(call.line->putByte('x'), 0);  // swallowed: the departure never waits on a dead line
  EXPECT_EQ(call.line->transmitCount(), 0);
  EXPECT_EQ(call.line->descriptor(false), -1);
}

TEST(LinuxLineTest, APseudoTerminalIsRawWhileTheDoorRunsAndRestoredAfter) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios cooked{};
  ASSERT_EQ(::tcgetattr(slave, &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_oflag |= OPOST;
  cooked.c_cflag |= HUPCL;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &cooked), 0);
  const int output = ::dup(slave);  // as standard input and output share one terminal
  {
    FdLine line(slave, output, false);
    termios during{};
    ASSERT_EQ(::tcgetattr(slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_oflag & OPOST, 0u);
    EXPECT_EQ(during.c_iflag & ICRNL, 0u);
    EXPECT_EQ(during.c_cflag & HUPCL, 0u);  // giving the line back must not hang up
    EXPECT_TRUE(line.carrier());
    ASSERT_EQ(::write(master, "x\r", 2), 2);
    ::usleep(20000);
    EXPECT_EQ(line.getByte(), 'x');
    EXPECT_EQ(line.getByte(), '\r');
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_EQ(::fcntl(slave, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(::fcntl(output, F_GETFL) & O_NONBLOCK, 0);
  ::close(output);
  ::close(slave);
  ::close(master);
}

TEST(LinuxLineTest, TheCallersLineIsTheOneNamedElseHandedOverElseThePtyOrThePort) {
  const std::optional<std::string> none;
  const std::string ptyNote =
      "Port 1 of the drop file is not opened: standard input is a pseudo-terminal, and the caller is on it";
  struct Case {
    std::string_view name;
    std::optional<std::string> named, handedOver;
    int port;
    bool stdinIsPty;
    std::string spec, note;
  };
  const Case cases[] = {
      {"the sysop's line, on any port", "/dev/ttyUSB0", none, 0, true, "/dev/ttyUSB0", ""},
      {"the sysop's line before the host's", "stdio", "fd:5", 1, false, "stdio", ""},
      {"the host's socket", none, "fd:5", 1, true, "fd:5", ""},
      {"a port on a pty", none, none, 1, true, "stdio", ptyNote},
      {"port 3 on a pty", none, none, 3, true, "stdio",
       "Port 3 of the drop file is not opened: standard input is a pseudo-terminal, and the caller is on it"},
      {"a port with no pty", none, none, 2, false, "/dev/ttyS1", ""},
      {"no port on a pty", none, none, 0, true, "", ""},
      {"port 5 with no pty", none, none, 5, false, "", ""},
  };
  for (const Case& c : cases) {
    const CallersLine chosen = chooseCallersLine(c.named, c.handedOver, c.port, c.stdinIsPty);
    EXPECT_EQ(chosen.spec, c.spec) << c.name;
    EXPECT_EQ(chosen.note, c.note) << c.name;
  }
}

TEST(LinuxLineTest, OnlyAPseudoTerminalsSlaveIsOne) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  const int null = ::open("/dev/null", O_RDWR);
  int pair[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(isPseudoTerminal(slave));
  EXPECT_FALSE(isPseudoTerminal(null));
  EXPECT_FALSE(isPseudoTerminal(pair[0]));
  EXPECT_FALSE(isPseudoTerminal(-1));
  for (const int fd : {slave, null, pair[0], pair[1], master}) ::close(fd);
}

TEST(LinuxLineTest, AScreenIsOneReadPerWriteAndOneSend) {
  CallOnASocket<CountingLine> call;
  testing::DoorRig rig;
  rig.rs.remote = true;
  rig.rs.ansi = true;
  CountingLine& counted = *call.line;
  rig.rs.line = std::move(call.line);
  setColour(rig.rs, 14);
  for (int i = 0; i < 3; ++i) write(rig.rs, std::string(79, '=') + "\n");
  EXPECT_EQ(counted.writes, 0);  // nothing waits on the caller yet
  EXPECT_EQ(counted.reads, 0);   // each write looked, found nothing, and read nothing
  EXPECT_EQ(counted.looks, 3);   // one look a write, never more
  call.callerTypes("k");
  EXPECT_EQ(getKey(rig.rs), 'k');
  EXPECT_EQ(counted.writes, 1);  // the whole screen, before the key was looked for
  EXPECT_EQ(counted.reads, 1);   // the one read that brought the key
  EXPECT_EQ(call.callerReads().size(), 12u + 3 * 81);
}

TEST(LinuxLineTest, AKeyWaitSleepsOnTheKernelInsteadOfLookingFirst) {
  CallOnASocket<CountingLine> call;
  CountingLine& line = *call.line;
  LinuxClock clock;
  // Before any wait has been heard to ask the kernel, a key wait looks first.
  call.callerTypes("a");
  EXPECT_TRUE(line.keyBeforeWait());
  EXPECT_EQ(line.getByte(), 'a');
  clock.pause(0.01, {WakeOn{&line, false}});  // a quiet wait: the kernel held nothing
  // A screen goes out; the caller's key that follows is left to the sleep,
  // which ends at once for it and lets it be read with no second look.
  ASSERT_EQ(line.putByte('?'), 0);
  line.transmitCount();
  call.callerTypes("b");
  EXPECT_FALSE(line.keyBeforeWait());
  EXPECT_EQ(line.reads, 1);
  const double before = clock.now();
  clock.pause(5.0, {WakeOn{&line, false}});
  EXPECT_LT(clock.now() - before, 1.0);
  EXPECT_TRUE(line.keyBeforeWait());
  EXPECT_EQ(line.getByte(), 'b');
  EXPECT_EQ(line.reads, 2);
}

TEST(LinuxLineTest, TheLineIsReadOnlyWhenTheCallerHasSentSomething) {
  CallOnASocket<CountingLine> call;
  CountingLine& line = *call.line;
  // Screen after screen to a caller who types nothing: looks, never a read.
  for (int screen = 0; screen < 5; ++screen) {
    line.emptyReceive();
    EXPECT_FALSE(line.typedAhead());
    ASSERT_EQ(line.putByte('#'), 0);
    line.transmitCount();
    EXPECT_EQ(line.peekByte(), -1);
  }
  EXPECT_EQ(line.reads, 0);
  // Between two writes that hand nothing on, the type-ahead check asks the
  // kernel nothing; once the screen has gone out, it looks again.
  call.callerTypes("k");
  EXPECT_FALSE(line.typedAhead());
  ASSERT_EQ(line.putByte('?'), 0);
  line.transmitCount();
  EXPECT_TRUE(line.typedAhead());
  EXPECT_EQ(line.getByte(), 'k');
  EXPECT_EQ(line.reads, 1);
  // A key typed ahead of the next screen is still thrown away by it.
  call.callerTypes("j");
  line.emptyReceive();
  EXPECT_EQ(line.getByte(), -1);
  // A key that comes while the door waits is read when the wait ends.
  call.callerTypes("m");
  LinuxClock clock;
  clock.pause(5.0, {WakeOn{&line, false}});
  EXPECT_LT(clock.now(), 4.0);
  EXPECT_EQ(line.getByte(), 'm');
  EXPECT_EQ(line.reads, 3);
}

TEST(LinuxLineTest, AKeyPressedBetweenTwoWritesIsThrownAwayByTheSecond) {
  CallOnASocket<CountingLine> call;
  CountingLine& line = *call.line;
  line.emptyReceive();  // the first write of a screen: nothing typed yet
  ASSERT_EQ(line.putByte('#'), 0);  // queued, not yet handed on
  // The caller presses a key while the door saves between the two writes.
  call.callerTypes("y");
  line.emptyReceive();
  EXPECT_EQ(line.getByte(), -1);
  EXPECT_EQ(line.looks, 3);  // one a write, and the read's that found nothing
  EXPECT_EQ(line.reads, 1);  // the one that took the key away
}

TEST(LinuxLineTest, AKeyPressedAfterTheVoteIsRecordedDoesNotAnswerItsPause) {
  CallOnASocket<CountingLine> call;
  testing::DoorRig rig;
  rig.rs.remote = true;
  CountingLine& line = *call.line;
  rig.rs.line = std::move(call.line);
  write(rig.rs, "Thy vote hast been recorded, M'Lord\r\n");
  call.callerTypes("\r");  // while the docket is written to disk
  // The pause is answered only by a key pressed once it is shown: this
  // caller presses none, and the door lets him go for it.
  EXPECT_TRUE(playTheCall(rig.rs, [&] { pressAKey(rig.rs); }));
  EXPECT_GE(rig.clock.time, 180.0);
  EXPECT_EQ(line.reads, 1);
}

TEST(LinuxLineTest, TheLineIsGivenBackOnlyOnceTheCallerHasTakenTheLastWords) {
  SocketCall call;
  const std::string farewell = "Now returning you to the BBS...\r\n\r\n\x1b[2J\x1b[H";
  for (const char c : farewell) ASSERT_EQ(call.line->putByte(static_cast<std::uint8_t>(c)), 0);
  // A host that takes the bytes slowly, a few at a time.
  std::atomic<std::size_t> taken = 0;
  std::thread host([&] {
    char bytes[4];
    for (int step = 0; step < 1000 && taken < farewell.size(); ++step) {
      ::usleep(5000);
      const ssize_t n = ::recv(call.fds[1], bytes, sizeof bytes, MSG_DONTWAIT);
      if (n > 0) taken += static_cast<std::size_t>(n);
      if (n == 0) return;
    }
  });
  call.line->close();
  EXPECT_EQ(taken, farewell.size());
  host.join();
}

// A modem's line over a pair of pipes: its carrier is there until `dropsAt`
// on the rig's clock, and every run of bytes it queues at once is noted.
class ModemOnPipes : public FdLine {
 public:
  ModemOnPipes(int in, int out, const testing::FakeClock& clock) : FdLine(in, out, false, AsAModem{}), clock_(clock) {}
  ~ModemOnPipes() override { close(); }
  ModemOnPipes(const ModemOnPipes&) = delete;
  ModemOnPipes& operator=(const ModemOnPipes&) = delete;
  std::size_t putBytes(std::span<const std::uint8_t> bytes) override {
    const std::size_t queued = FdLine::putBytes(bytes);
    longestRun = std::max(longestRun, queued);
    return queued;
  }
  double dropsAt = std::numeric_limits<double>::infinity();
  std::size_t longestRun = 0;

 protected:
  bool carrierDetect() override { return clock_.time < dropsAt; }

 private:
  const testing::FakeClock& clock_;
};

// A caller on a modem's line over pipes, in a door over fakes.
struct CallOnAModem {
  CallOnAModem() {
    EXPECT_EQ(::pipe(keys), 0);
    EXPECT_EQ(::pipe(screen), 0);
    rig.rs.remote = true;
    auto made = std::make_unique<ModemOnPipes>(keys[0], screen[1], rig.clock);
    modem = made.get();
    rig.rs.line = std::move(made);
  }
  ~CallOnAModem() {
    rig.rs.line.reset();
    for (const int fd : {keys[0], keys[1], screen[0], screen[1]}) ::close(fd);
  }
  int keys[2] = {-1, -1};
  int screen[2] = {-1, -1};
  testing::DoorRig rig;
  ModemOnPipes* modem = nullptr;
};

TEST(LinuxLineTest, AModemsDroppedCarrierEndsTheCallWithinSeconds) {
  CallOnAModem call;
  call.modem->dropsAt = 5;
  // Nothing wakes the wait when the carrier drops: the door looks at it once
  // a second, and looks again two seconds later before it lets the caller go.
  EXPECT_TRUE(playTheCall(call.rig.rs, [&] { getKey(call.rig.rs); }));
  EXPECT_GT(call.rig.clock.time, 6.5);
  EXPECT_LE(call.rig.clock.time, 8.5);
}

TEST(LinuxLineTest, AModemTakesAScreenAByteAtATimeEachPaced) {
  CallOnAModem call;
  const std::string words(150, '=');
  write(call.rig.rs, words);
  EXPECT_EQ(call.modem->longestRun, 1u);
  char got[256];
  EXPECT_EQ(::read(call.screen[0], got, sizeof got), static_cast<ssize_t>(words.size()));
}

TEST(LinuxLineTest, BytesGoTogetherUntilTheKernelRefusesThem) {
  SocketCall call;
  const std::vector<std::uint8_t> screen(1 << 20, '#');
  // A caller who reads nothing: the kernel's buffer fills, the rest waits.
  const std::size_t queued = call.line->putBytes(screen);
  EXPECT_LT(queued, screen.size());
  EXPECT_GT(call.line->backlog(), 0);
  EXPECT_LE(call.line->putBytes(screen), 1u);  // the writer paces what comes next
}

TEST(LinuxLineTest, ACallerWhoStopsReadingIsLetGoThirtySecondsAfterThePrompt) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  const std::string earlier(4096, '#');  // screens the frozen caller never read
  while (::send(fds[0], earlier.data(), earlier.size(), 0) > 0) {
  }
  testing::DoorRig rig;
  rig.rs.remote = true;
  rig.rs.line = std::make_unique<FdLine>(fds[0], fds[0], false);
  write(rig.rs, "Which road, my lord? ");
  EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
  EXPECT_NEAR(rig.clock.time, 30.0, 0.3);
  EXPECT_TRUE(rig.rs.lineAbandoned);
  rig.rs.line.reset();
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace bm2
