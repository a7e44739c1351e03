#include "platform/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bm2 {
namespace {

// Sent up the pipe by the grandchild when exec fails, or by the child when
// the second fork does.
struct Failure {
  int step = 0;  // 1 fork, 2 exec
  int error = 0;
};

void report(int pipeOut, int step) {
  const Failure failure{step, errno};
  [[maybe_unused]] const ssize_t sent = ::write(pipeOut, &failure, sizeof failure);
}

// In the grandchild, just before exec: nothing of the door's but its files'
// names survives.
void letGoOfTheDoor(int pipeOut) {
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing >= 0) {
    for (int fd = 0; fd <= 2; ++fd) ::dup2(nothing, fd);
    if (nothing > 2) ::close(nothing);
  }
  long highest = ::sysconf(_SC_OPEN_MAX);
  if (highest < 0 || highest > 65536) highest = 65536;
  for (int fd = 3; fd < highest; ++fd)
    if (fd != pipeOut) ::close(fd);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) ::signal(sig, SIG_DFL);
}

}  // namespace

std::filesystem::path runningProgramDir(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  const std::filesystem::path called = std::filesystem::absolute(argv0 ? argv0 : "", error);
  return error ? std::filesystem::path() : called.parent_path();
}

std::string PosixProgramStarter::startDetached(const std::filesystem::path& program,
                                               const std::vector<std::string>& args) {
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(pipe[0]);
    ::close(pipe[1]);
    return std::string("cannot fork: ") + std::strerror(error);
  }
  if (child == 0) {
    // The child leaves the door's session and at once leaves the grandchild
    // to the system, so the door waits for nobody and leaves no zombie.
    ::close(pipe[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0) report(pipe[1], 1);
    if (grandchild != 0) ::_exit(0);
    letGoOfTheDoor(pipe[1]);
    ::execv(argv[0], argv.data());
    report(pipe[1], 2);
    ::_exit(127);
  }
  ::close(pipe[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  Failure failure;
  ssize_t got = 0;
  do {
    got = ::read(pipe[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(pipe[0]);
  // Nothing on the pipe: exec closed it, the program runs.
  if (got != static_cast<ssize_t>(sizeof failure)) return "";
  return std::string(failure.step == 1 ? "cannot fork: " : "cannot run " + program.string() + ": ") +
         std::strerror(failure.error);
}

}  // namespace bm2
