#pragma once

// What the host does with a door it has started, however it handed the
// caller over: waits for what the door writes, answers its prompts on the
// caller's end, hangs up, signals it, and waits for it to end.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bm2::testing {

class LaunchedDoor {
 public:
  virtual ~LaunchedDoor() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (caller_ >= 0) ::close(caller_);
  }
  LaunchedDoor(const LaunchedDoor&) = delete;
  LaunchedDoor& operator=(const LaunchedDoor&) = delete;

  // Reads what the door sends until `text` has come (at or after `from` in
  // what the caller's screen shows) or `seconds` have passed.
  bool waitFor(const std::string& text, double seconds = 10, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (screen().find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
        return screen().find(text, from) != std::string::npos;
    }
    return true;
  }

  // Which of `texts` comes first after everything answered so far, waiting
  // up to `seconds`; nullopt when none has come.
  std::optional<std::size_t> waitForFirst(const std::vector<std::string>& texts, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      std::optional<std::size_t> first;
      std::size_t at = std::string::npos;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t found = screen().find(texts[i], answered_);
        if (found < at) {
          at = found;
          first = i;
        }
      }
      if (first) return first;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return std::nullopt;
    }
  }

  // Answers a prompt once its last words have come, after everything seen so far.
  bool answer(const std::string& prompt, const std::string& keys) {
    if (!waitFor(prompt, 20, answered_)) return false;
    answered_ = screen().find(prompt, answered_) + prompt.size();
    ::usleep(20000);
    type(keys);
    return true;
  }
  void type(const std::string& keys) { [[maybe_unused]] auto n = ::write(caller_, keys.data(), keys.size()); }
  void hangUp() {
    ::close(caller_);
    caller_ = -1;
  }
  void signal(int number) { ::kill(pid_, number); }

  // The exit code, once the door has ended within `seconds`; reads all it sent.
  std::optional<int> exitCode(double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (caller_ >= 0) readSome(pace_.readMs);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (caller_ >= 0 && readSome(50)) {
        }
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
      }
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      if (caller_ < 0) ::usleep(pace_.idleMicroseconds);
    }
  }

  std::string received;  // every byte the door sent

 protected:
  // How often exitCode looks for the door's end: how long it reads the line
  // each time, and how long it sleeps once the caller has hung up.
  struct Pace {
    int readMs;
    useconds_t idleMicroseconds;
  };
  explicit LaunchedDoor(Pace pace) : pace_(pace) {}

  // The text the waits look in: by default every byte the door sent.
  virtual const std::string& screen() const { return received; }
  // Told of each byte as it comes, after it is added to `received`.
  virtual void arrived(char) {}

  // In the forked child, once the caller's end is in place: starts the door
  // in `workDir` with `args`, with `env` over the host's own environment.
  [[noreturn]] static void execDoor(const std::filesystem::path& workDir, std::vector<std::string>& args,
                                    const std::map<std::string, std::string>& env) {
    if (::chdir(workDir.c_str()) != 0) ::_exit(99);
    ::unsetenv("BM2_LINE");
    ::unsetenv("BM2_SEED");
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    static std::string door = BM2_DOOR_PATH;
    argv.push_back(door.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(door.c_str(), argv.data());
    ::_exit(98);
  }

  int caller_ = -1;
  pid_t pid_ = -1;

 private:
  bool readSome(int ms) {
    pollfd p{caller_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(caller_, buffer, sizeof buffer);
    if (n <= 0) return false;  // a pty whose door has gone reads EIO
    received.append(buffer, static_cast<std::size_t>(n));
    for (ssize_t i = 0; i < n; ++i) arrived(buffer[i]);
    return true;
  }

  Pace pace_;
  std::size_t answered_ = 0;
  bool exited_ = false;
};

}  // namespace bm2::testing
