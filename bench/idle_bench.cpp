// Measures what a waiting door costs the host: processor time and wake-ups
// while a caller sits at a key prompt, and how fast a 4 KB screen reaches a
// caller on a local socket. Run by hand: build/bm2-idle-bench [seconds]

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "door/input.h"
#include "platform/linux_clock.h"
#include "platform/linux_line.h"
#include "door/terminal.h"
#include "quiet_seams.h"

namespace {

// The system's clock, counting the door's waits: each one that ends is a
// wake-up.
class CountingClock : public bm2::LinuxClock {
 public:
  void pause(double seconds, std::initializer_list<bm2::WakeOn> wake) override {
    ++waits;
    bm2::LinuxClock::pause(seconds, wake);
  }
  long waits = 0;
};

long contextSwitches() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 10;
  CountingClock clock;
  bm2::bench::QuietConsole console;
  bm2::bench::NoLines opener;
  bm2::RunState rs(clock, console, opener, std::filesystem::temp_directory_path());
  rs.remote = true;
  rs.ansi = true;

  // 1. A caller who takes his time at a prompt.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 1;
  rs.line = std::make_unique<bm2::FdLine>(fds[0], fds[0], false);
  const pid_t caller = ::fork();
  if (caller == 0) {
    ::sleep(static_cast<unsigned>(idleSeconds));
    [[maybe_unused]] auto n = ::write(fds[1], "x", 1);
    ::_exit(0);
  }
  const double before = processorSeconds();
  const long switchesBefore = contextSwitches();
  const auto started = std::chrono::steady_clock::now();
  const int key = bm2::getKey(rs);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double spent = processorSeconds() - before;
  const long switches = contextSwitches() - switchesBefore;
  ::waitpid(caller, nullptr, 0);
  std::printf("idle at a key prompt: waited %.2f s for '%c', processor time %.4f s (limit 0.05)\n", waited, key,
              spent);
  // The wait that the key ends is no idle wake-up; the others are.
  const double perMinute = static_cast<double>(clock.waits - 1) * 60.0 / waited;
  std::printf("  wake-ups a minute at the prompt: %.1f (waits %ld, context switches %ld in %.1f s; goal 0)\n",
              perMinute, clock.waits, switches, waited);

  // 2. A 4 KB screen to a caller who reads as fast as he can.
  const std::string row = std::string(78, '#') + "\n";
  std::string screen;
  while (screen.size() + row.size() <= 4096) screen += row;
  const pid_t reader = ::fork();
  if (reader == 0) {
    char buffer[8192];
    std::size_t total = 0;
    const std::size_t expected = bm2::expandLineEnds(screen).size();
    while (total < expected) {
      const ssize_t n = ::read(fds[1], buffer, sizeof buffer);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    ::_exit(total == expected ? 0 : 1);
  }
  const auto sendStart = std::chrono::steady_clock::now();
  bm2::write(rs, screen);
  bm2::deliverOutput(rs);  // as the door does before it waits for the next key
  int status = 0;
  ::waitpid(reader, &status, 0);
  const double sent = std::chrono::duration<double>(std::chrono::steady_clock::now() - sendStart).count();
  std::printf("4 KB screen over a local socket: %zu bytes in %.4f s (%s)\n", screen.size(), sent,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "all received" : "INCOMPLETE");
  rs.line.reset();
  return spent < 0.05 && (idleSeconds >= 120 || clock.waits <= 1) ? 0 : 1;
}
