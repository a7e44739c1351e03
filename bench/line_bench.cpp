// Measures how quickly the real door answers a caller on a local socket: the
// whole Camelot menu drawn again after "?", timed from the key to the menu's
// last byte, side by side in the same run with a small program that answers
// the same keys with the same bytes in one write. Also counts the system
// calls of each answer (when strace is at hand) and times a hang-up to the
// door's exit, and a full screen of PC characters sent as UTF-8 beside the
// same in the PC set. Run by hand: build/bm2-line-bench [keys]

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"

namespace {

using bm2::testing::DoorProcess;
using bm2::testing::InstalledKingdom;
using Clock = std::chrono::steady_clock;

constexpr const char* kPrompt = "Enter your selection : ";
constexpr const char* kBeggar = "Do you give him a piece of gold?  ";
constexpr const char* kFullMenuMark = "(X)";  // only the full menu lists its keys so

// The processor time a process has used so far, from /proc.
double processorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads from `fd` until `got` holds one of `ends`; the index of the one found.
std::optional<std::size_t> readUntil(int fd, std::string& got, const std::vector<std::string>& ends) {
  char buffer[8192];
  for (;;) {
    for (std::size_t i = 0; i < ends.size(); ++i)
      if (got.find(ends[i]) != std::string::npos) return i;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return std::nullopt;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

struct Answer {
  double seconds = 0;
  std::string bytes;
  bool beggar = false;
};

// One key to whoever is on the far end of `fd`, and the whole answer.
std::optional<Answer> ask(int fd, char key) {
  Answer answer;
  const auto start = Clock::now();
  if (::write(fd, &key, 1) != 1) return std::nullopt;
  const auto which = readUntil(fd, answer.bytes, {kPrompt, kBeggar});
  answer.seconds = since(start);
  if (!which) return std::nullopt;
  if (*which == 1) {
    // The beggar stopped the redraw: send him off, and leave this one out.
    answer.beggar = true;
    ::usleep(20000);
    if (::write(fd, "n", 1) != 1 || !readUntil(fd, answer.bytes, {"Press a Key <<*>>"})) return std::nullopt;
    ::usleep(20000);
    if (::write(fd, " ", 1) != 1 || !readUntil(fd, answer.bytes, {kPrompt})) return std::nullopt;
  }
  return answer;
}

struct Figures {
  std::size_t count = 0;
  double median = 0, p95 = 0, p99 = 0, worst = 0;
};

Figures figuresOf(std::vector<double> samples) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(samples.size()));
    return samples[std::min(i, samples.size() - 1)];
  };
  f.count = samples.size();
  f.median = at(0.5);
  f.p95 = at(0.95);
  f.p99 = at(0.99);
  f.worst = samples.back();
  return f;
}

void print(const char* who, const Figures& f) {
  std::printf("  %-9s %4zu full menus: median %7.3f ms  p95 %7.3f ms  p99 %7.3f ms  worst %7.3f ms\n", who, f.count,
              f.median * 1e3, f.p95 * 1e3, f.p99 * 1e3, f.worst * 1e3);
}

// The least a door must do: read a key, write the answer in one call.
pid_t startBaseline(int fd, int callerFd, const std::string& fullMenu, const std::string& expertLine) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(callerFd);
  bool full = false;
  char key = 0;
  while (::read(fd, &key, 1) == 1) {
    const std::string& bytes = full ? fullMenu : expertLine;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
    full = !full;
  }
  ::_exit(0);
}

struct SyscallCount {
  double perScreen = 0;
  double sendsPerScreen = 0;
  double readsPerScreen = 0;
  std::size_t screens = 0;
};

// Traces the door while it answers `keys` presses of "?" and counts the
// system calls of each full-menu answer.
std::optional<SyscallCount> countSyscalls(DoorProcess& door, int keys) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string trace = "/tmp/bm2-line-bench-trace." + std::to_string(::getpid());
  const pid_t tracer = ::fork();
  if (tracer == 0) {
    const std::string pid = std::to_string(door.pid());
    ::execlp("strace", "strace", "-qq", "-s", "1", "-o", trace.c_str(), "-p", pid.c_str(), nullptr);
    ::_exit(127);
  }
  ::usleep(300000);  // time to attach
  for (int i = 0; i < keys; ++i)
    if (!ask(door.callerFd(), '?')) break;
  ::kill(tracer, SIGINT);
  ::waitpid(tracer, nullptr, 0);

  // Each answer begins with the read that brings the "?" in.
  std::ifstream in(trace);
  std::vector<std::vector<std::string>> answers;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("read(0, \"?\"", 0) == 0) answers.emplace_back();
    if (!answers.empty()) answers.back().push_back(line);
  }
  if (!std::getenv("BM2_KEEP_TRACE")) std::remove(trace.c_str());
  SyscallCount count;
  double calls = 0, sends = 0, reads = 0;
  for (const auto& answer : answers) {
    long bytesSent = 0;
    int answerSends = 0, answerReads = 0;
    for (const std::string& call : answer) {
      const bool send = call.rfind("sendto(1,", 0) == 0 || call.rfind("write(1,", 0) == 0;
      if (send) {
        ++answerSends;
        bytesSent += std::atol(call.substr(call.rfind('=') + 1).c_str());
      }
      if (call.rfind("read(0,", 0) == 0 || call.rfind("recvfrom(0,", 0) == 0) ++answerReads;
    }
    if (bytesSent < 500) continue;  // the one-line command list, not the full menu
    ++count.screens;
    calls += static_cast<double>(answer.size());
    sends += answerSends;
    reads += answerReads;
  }
  if (count.screens == 0) return std::nullopt;
  count.perScreen = calls / static_cast<double>(count.screens);
  count.sendsPerScreen = sends / static_cast<double>(count.screens);
  count.readsPerScreen = reads / static_cast<double>(count.screens);
  return count;
}

// Camelot's menu under 20 lines of 78 PC characters (frames, lines and
// shading, as a sysop's own art is drawn): a full screen of them.
std::string pcArtMenu(const std::string& menu) {
  const std::string row = "\xBA" + std::string(18, '\xCD') + "\xCB" + std::string(18, '\xB0') + "\xCE" +
                          std::string(18, '\xB2') + "\xCA" + std::string(19, '\xDB') + "\xBA";
  std::string art;
  for (int i = 0; i < 20; ++i) art += row + "\r\n";
  return art + menu;
}

// The median time of a full Camelot menu after "?", with the menu file in PC
// characters, as a door started with `args` sends it.
std::optional<double> pcArtMenuMedian(const std::vector<std::string>& args, int keys, std::size_t* bytes) {
  InstalledKingdom kingdom;
  kingdom.dir.write("bm2/widemenu.bml", pcArtMenu(kingdom.dir.read("bm2/widemenu.bml")));
  DoorProcess door(kingdom.dir.path(), args, {{"BM2_LINE", "stdio"}, {"BM2_SEED", "7"}});
  if (!bm2::testing::answerTheScribe(door).empty() || !bm2::testing::reachTheMenu(door)) return std::nullopt;
  ::usleep(20000);
  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    const std::optional<Answer> answer = ask(door.callerFd(), '?');
    if (!answer) return std::nullopt;
    if (answer->beggar || answer->bytes.find(kFullMenuMark) == std::string::npos) continue;
    times.push_back(answer->seconds);
    *bytes = answer->bytes.size();
  }
  door.type("x");
  door.exitCode(5);
  return figuresOf(times).median;
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = std::max(argc > 1 ? std::atoi(argv[1]) : 1200, 2);
  InstalledKingdom kingdom;
  const std::map<std::string, std::string> env = {{"BM2_LINE", "stdio"}, {"BM2_SEED", "7"}};

  // The door: a newcomer enrols, reaches the menu and presses "?" over and over.
  std::vector<double> doorTimes;
  std::string fullMenu, expertLine;
  std::optional<SyscallCount> syscalls;
  double doorProcessor = 0;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, env);
    const std::string missing = bm2::testing::answerTheScribe(door);
    if (!missing.empty() || !bm2::testing::reachTheMenu(door)) {
      std::fprintf(stderr, "the door never reached Camelot's menu (%s)\n", missing.c_str());
      return 1;
    }
    ::usleep(20000);
    const double processorBefore = processorSeconds(door.pid());
    for (int i = 0; i < keys; ++i) {
      const std::optional<Answer> answer = ask(door.callerFd(), '?');
      if (!answer) {
        std::fprintf(stderr, "the door stopped answering after %d keys\n", i);
        return 1;
      }
      if (answer->beggar) continue;
      const bool full = answer->bytes.find(kFullMenuMark) != std::string::npos;
      if (full) {
        doorTimes.push_back(answer->seconds);
        fullMenu = answer->bytes;
      } else {
        expertLine = answer->bytes;
      }
    }
    doorProcessor = (processorSeconds(door.pid()) - processorBefore) / keys;
    syscalls = countSyscalls(door, 200);
    door.type("x");
    door.exitCode(5);
  }

  // The baseline answers the same keys with the same bytes, one write each.
  std::vector<double> baselineTimes;
  {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 1;
    const pid_t baseline = startBaseline(fds[1], fds[0], fullMenu, expertLine);
    ::close(fds[1]);
    for (int i = 0; i < keys; ++i) {
      const std::optional<Answer> answer = ask(fds[0], '?');
      if (!answer) return 1;
      if (i % 2 == 1) baselineTimes.push_back(answer->seconds);
    }
    ::close(fds[0]);
    ::waitpid(baseline, nullptr, 0);
  }

  // Hang-up to exit: a known caller at the menu closes the line, or the host
  // sends SIGHUP.
  std::vector<double> hangUps, signals;
  for (int trial = 0; trial < 10; ++trial) {
    DoorProcess door(kingdom.dir.path(), {"DI"}, env);
    if (!bm2::testing::reachTheMenu(door)) {
      std::fprintf(stderr, "a known caller never reached the menu\n");
      return 1;
    }
    ::usleep(20000);
    const auto start = Clock::now();
    if (trial % 2 == 0) {
      door.hangUp();
    } else {
      door.signal(SIGHUP);
    }
    if (!door.exitCode(5)) return 1;
    (trial % 2 == 0 ? hangUps : signals).push_back(since(start));
  }

  const Figures door = figuresOf(doorTimes);
  const Figures base = figuresOf(baselineTimes);
  std::printf("Camelot's menu after \"?\" over a socket pair (%zu bytes):\n", fullMenu.size());
  print("door", door);
  print("baseline", base);
  std::printf("  ratio (door / baseline): median %.2f  p95 %.2f\n", door.median / base.median, door.p95 / base.p95);
  std::printf("  the door's processor time per key (both kinds of answer): %.3f ms\n", doorProcessor * 1e3);
  if (syscalls) {
    std::printf("system calls per full menu: %.1f (sends %.1f, reads of the caller %.1f) over %zu menus\n",
                syscalls->perScreen, syscalls->sendsPerScreen, syscalls->readsPerScreen, syscalls->screens);
  } else {
    std::printf("system calls per full menu: not counted (strace is not at hand)\n");
  }
  const Figures hang = figuresOf(hangUps);
  const Figures hup = figuresOf(signals);
  std::printf("hang-up to exit, saved: line closed median %.1f ms worst %.1f ms; SIGHUP median %.1f ms worst %.1f ms\n",
              hang.median * 1e3, hang.worst * 1e3, hup.median * 1e3, hup.worst * 1e3);
  // The same full screen of PC characters as the PC set and as UTF-8, in
  // two doors one after the other.
  std::size_t cp437Bytes = 0, utf8Bytes = 0;
  const std::optional<double> cp437 = pcArtMenuMedian({"DI"}, keys, &cp437Bytes);
  const std::optional<double> utf8 = pcArtMenuMedian({"--charset", "utf8", "DI"}, keys, &utf8Bytes);
  if (!cp437 || !utf8) {
    std::fprintf(stderr, "the door with a menu of PC characters never answered\n");
    return 1;
  }
  std::printf("a full screen of PC characters after \"?\": cp437 %zu bytes median %.3f ms; utf8 %zu bytes median "
              "%.3f ms; ratio (utf8 / cp437) %.2f\n",
              cp437Bytes, *cp437 * 1e3, utf8Bytes, *utf8 * 1e3, *utf8 / *cp437);

  const bool met = door.median <= 5 * base.median && door.p99 <= 0.005 && hang.worst < 0.1 && hup.worst < 0.1;
  std::printf("goals (median within 5x, p99 under 5 ms, hang-up under 100 ms): %s\n", met ? "met" : "MISSED");
  return met ? 0 : 1;
}
