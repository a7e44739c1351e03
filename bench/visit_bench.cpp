// Measures what whole visits cost: a newcomer's enrolment and a known
// caller's return, each played over a socket pair by the real door and, in the
// same run, by bm2-visit-replay, which reads the same keys and answers each
// with the door's own recorded bytes in one write. Reports medians and 95th
// percentiles of processor time and wall time, the system calls of a visit and
// the reads that found nothing (when strace is at hand), and the wake-ups of
// a door left waiting at Camelot's prompt.
//
// Run by hand: build/bm2-visit-bench [visits] [door ...]
// Several doors (another build's, say) are measured side by side, each
// beside the replay of its own bytes.

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/visit_dialogue.h"

namespace {

namespace fs = std::filesystem;
using bm2::testing::InstalledKingdom;
using Clock = std::chrono::steady_clock;

constexpr const char* kCamelotPrompt = "Enter your selection : ";
constexpr const char* kQuestingPrompt = "What wouldst thou do now?";
// The Camelot keys of the visit: screens that change nothing in the kingdom,
// the menu in both of its forms, then Q for the questing menu.
const std::vector<std::string> kCamelotKeys = {"?", "?", "s", "r", "l", "m", "?", "?", "s", "r", "?", "?", "q"};
// What the caller answers wherever the door stops.
const std::vector<std::pair<std::string, std::string>> kAnswers = {
    {"Press a Key <<*>>", " "},
    {"(S)ave or (D)elete?  ", "s"},
    {"Do you give him a piece of gold?  ", "n"},
    {"Dost thou wish to abdicate the throne?  (Y/N)  ", "n"},
    {"Enter choice : ", "q"},
};
// A newcomer's answers to the scribe, in order.
const std::vector<std::pair<std::string, std::string>> kScribe = {
    {"characters in a line?  (Y/N) ", "y"},
    {"(Y/N)\r\n", "y"},
    {"a Lord or a Lady?", "lord\r"},
    {"an alias in our kingdom? (Y/N) ", "y"},
    {"known to thy peers.\r\n           ", "Gawain\r"},
    {"Your Grace? (Y/N) ", "y"},
    {"ANSI?  (Y/N) ", "y"},
};

struct Step {
  std::string keys;    // what the caller sends
  std::string answer;  // everything the door sends back before it waits again
};
using Recording = std::vector<Step>;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A program on the far end of a socket pair, in `workDir`, as a BBS starts a
// door: its own session, the caller on standard input and output.
struct Spawned {
  pid_t pid = -1;
  int caller = -1;
  Clock::time_point started;
};

Spawned spawn(const std::vector<std::string>& argv, const fs::path& workDir) {
  Spawned s;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return s;
  s.started = Clock::now();
  s.pid = ::fork();
  if (s.pid == 0) {
    ::setsid();
    ::dup2(fds[1], STDIN_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(workDir.c_str()) != 0) ::_exit(99);
    ::setenv("BM2_LINE", "stdio", 1);
    ::setenv("BM2_SEED", "7", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(98);
  }
  ::close(fds[1]);
  s.caller = fds[0];
  return s;
}

struct Ended {
  double processor = 0;  // user and system time of the program alone
  double wall = 0;
  bool clean = false;
};

Ended reap(Spawned& s) {
  Ended e;
  int status = 0;
  rusage usage{};
  ::wait4(s.pid, &status, 0, &usage);
  e.wall = since(s.started);
  e.processor = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  e.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ::close(s.caller);
  return e;
}

void send(int fd, const std::string& keys) {
  if (!keys.empty()) [[maybe_unused]] auto n = ::write(fd, keys.data(), keys.size());
}

// Reads until `done` says the answer is whole, the line ends, or `ms` pass
// without a byte; false when the line ended.
template <class Done>
bool readAnswer(int fd, std::string& got, Done done, int ms) {
  char buffer[8192];
  while (!done(got)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The caller's next keys after an answer: the scribe's questions in turn,
// the Camelot keys at the menu, X at the questing menu, and the stock
// answers elsewhere; nullopt at a stop nobody expected.
std::optional<std::string> nextKeys(const std::string& answer, std::size_t& scribe, std::size_t& camelot) {
  if (scribe < kScribe.size() && answer.find(kScribe[scribe].first) != std::string::npos) return kScribe[scribe++].second;
  if (endsWith(answer, kCamelotPrompt) && camelot < kCamelotKeys.size()) return kCamelotKeys[camelot++];
  if (answer.find(kQuestingPrompt) != std::string::npos) return "x";
  for (const auto& [prompt, keys] : kAnswers)
    if (endsWith(answer, prompt)) return keys;
  return std::nullopt;
}

// Plays one visit with the door, taking each answer to be whole once the door
// has been quiet a while, and records it.
std::optional<Recording> record(const std::string& door, const fs::path& workDir) {
  Spawned s = spawn({door, "DI"}, workDir);
  Recording recording;
  std::string keys;
  std::size_t scribe = 0, camelot = 0;
  for (;;) {
    std::string got;
    const bool open = readAnswer(s.caller, got, [](const std::string&) { return false; }, 300);
    recording.push_back({keys, got});
    if (!open) break;
    const std::optional<std::string> next = nextKeys(got, scribe, camelot);
    if (!next) {
      std::fprintf(stderr, "the door stopped where the visit expects nothing:\n...%s\n",
                   got.substr(got.size() > 300 ? got.size() - 300 : 0).c_str());
      ::kill(s.pid, SIGKILL);
      reap(s);
      return std::nullopt;
    }
    keys = *next;
    send(s.caller, keys);
  }
  if (!reap(s).clean) return std::nullopt;
  return recording;
}

// Plays the recorded visit's keys to whatever is on the far end: each set as
// soon as the answer before it is whole.
std::optional<Ended> play(const std::vector<std::string>& argv, const fs::path& workDir, const Recording& recording) {
  Spawned s = spawn(argv, workDir);
  bool whole = true;
  for (std::size_t i = 0; i < recording.size() && whole; ++i) {
    send(s.caller, recording[i].keys);
    const std::string& expected = recording[i].answer;
    const std::string mark = expected.substr(expected.size() > 24 ? expected.size() - 24 : 0);
    std::string got;
    const bool last = i + 1 == recording.size();
    const bool open = readAnswer(
        s.caller, got, [&](const std::string& g) { return !last && endsWith(g, mark); }, 5000);
    whole = last ? !open : endsWith(got, mark);
  }
  Ended e = reap(s);
  if (!whole || !e.clean) return std::nullopt;
  return e;
}

void saveRecording(const Recording& recording, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  const auto piece = [&](const std::string& bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((n >> (8 * i)) & 0xff));
    out << bytes;
  };
  for (const Step& step : recording) {
    piece(step.keys);
    piece(step.answer);
  }
}

void copyKingdom(const fs::path& from, const fs::path& to) {
  std::error_code ignored;
  fs::remove_all(to, ignored);
  fs::copy(from, to, fs::copy_options::recursive);
}

struct Figures {
  double median = 0, p95 = 0;
};

Figures figuresOf(std::vector<double> samples) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    return samples[std::min(static_cast<std::size_t>(q * static_cast<double>(samples.size())), samples.size() - 1)];
  };
  f.median = at(0.5);
  f.p95 = at(0.95);
  return f;
}

// What strace counts of one visit: every system call, the reads (and
// receives) that found nothing, and the files opened.
struct Calls {
  long total = 0;
  long emptyReads = 0;
  long opens = 0;
};

std::optional<Calls> countCalls(const std::vector<std::string>& argv, const fs::path& workDir,
                                const Recording& recording, const fs::path& traceFile) {
  // BM2_TRACE_FULL=1 keeps a full trace of each door instead, beside the count.
  std::vector<std::string> traced = {"strace", "-c", "-o", traceFile.string(), "--"};
  if (std::getenv("BM2_TRACE_FULL")) traced = {"strace", "-C", "-o", traceFile.string(), "--"};
  traced.insert(traced.end(), argv.begin(), argv.end());
  if (!play(traced, workDir, recording)) return std::nullopt;
  std::ifstream in(traceFile);
  Calls calls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 5 || !std::isdigit(static_cast<unsigned char>(words[0][0]))) continue;
    const std::string& name = words.back();
    // Columns: % time, seconds, usecs/call, calls, [errors,] syscall.
    const long count = std::atol(words[3].c_str());
    const long errors = words.size() >= 6 ? std::atol(words[4].c_str()) : 0;
    if (name == "total") {
      calls.total = count;
      continue;
    }
    if (name == "read" || name == "recvfrom") calls.emptyReads += errors;
    if (name == "open" || name == "openat") calls.opens += count;
  }
  return calls;
}

// Voluntary context switches of a process so far: each is one wake-up.
long wakeUps(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return -1;
}

// A known caller reaches Camelot's prompt and sits there `seconds`; the
// door's wake-ups in that time, scaled to a minute.
std::optional<double> idleWakeUpsPerMinute(const std::string& door, const fs::path& workDir, int seconds) {
  Spawned s = spawn({door, "DI"}, workDir);
  std::size_t scribe = kScribe.size(), camelot = kCamelotKeys.size();
  for (;;) {
    std::string got;
    if (!readAnswer(s.caller, got, [](const std::string&) { return false; }, 300)) break;
    if (endsWith(got, kCamelotPrompt)) {
      const long before = wakeUps(s.pid);
      ::sleep(static_cast<unsigned>(seconds));
      const long after = wakeUps(s.pid);
      send(s.caller, "x");
      while (readAnswer(s.caller, got, [](const std::string&) { return false; }, 1000)) {
      }
      reap(s);
      return static_cast<double>(after - before) * 60.0 / seconds;
    }
    const std::optional<std::string> next = nextKeys(got, scribe, camelot);
    if (!next) break;
    send(s.caller, *next);
  }
  ::kill(s.pid, SIGKILL);
  reap(s);
  return std::nullopt;
}

struct Visit {
  std::string name;
  fs::path kingdom;  // the kingdom as it stands before the visit
};

struct Measured {
  std::vector<double> processor, wall;
};

void printRow(const char* what, const Measured& door, const Measured& replay) {
  const Figures dp = figuresOf(door.processor), rp = figuresOf(replay.processor);
  const Figures dw = figuresOf(door.wall), rw = figuresOf(replay.wall);
  std::printf("    %-10s processor median %6.2f ms p95 %6.2f ms | wall median %6.2f ms p95 %6.2f ms\n", what,
              dp.median * 1e3, dp.p95 * 1e3, dw.median * 1e3, dw.p95 * 1e3);
  if (&door == &replay) return;
  std::printf("    %-10s ratio to the replay: processor %.2f (p95 %.2f), wall %.2f (p95 %.2f)\n", "", dp.median / rp.median,
              dp.p95 / rp.p95, dw.median / rw.median, dw.p95 / rw.p95);
}

}  // namespace

int main(int argc, char** argv) {
  const int visits = std::max(argc > 1 ? std::atoi(argv[1]) : 40, 3);
  std::vector<std::string> doors;
  for (int i = 2; i < argc; ++i) doors.push_back(fs::absolute(argv[i]).string());
  if (doors.empty()) doors.push_back(BM2_DOOR_PATH);
  const std::string replay = (fs::path(BM2_DOOR_PATH).parent_path() / "bm2-visit-replay").string();
  const int idleSeconds = std::getenv("BM2_IDLE_SECONDS") ? std::atoi(std::getenv("BM2_IDLE_SECONDS")) : 10;
  const bool haveStrace = !std::getenv("BM2_NO_STRACE") && std::system("command -v strace >/dev/null 2>&1") == 0;

  // The kingdom before a newcomer's first visit, and after it.
  InstalledKingdom fresh;
  const fs::path scratch = fresh.dir.path().parent_path() / ("bm2-visit-bench-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const fs::path enrolled = scratch / "enrolled";
  const fs::path work = scratch / "work";
  copyKingdom(fresh.dir.path(), work);
  if (!record(doors.front(), work)) {
    std::fprintf(stderr, "the enrolment visit could not be played\n");
    return 1;
  }
  copyKingdom(work, enrolled);
  const std::vector<Visit> kinds = {{"returning", enrolled}, {"enrolment", fresh.dir.path()}};

  bool met = true;
  for (const Visit& kind : kinds) {
    std::printf("%s visit (%d visits each, one run):\n", kind.name.c_str(), visits);
    // Each door's own bytes, for the replay that stands beside it.
    struct Entrant {
      std::string door;
      Recording recording;
      fs::path recordingFile;
      Measured doorTimes, replayTimes;
    };
    std::vector<Entrant> entrants;
    for (const std::string& door : doors) {
      copyKingdom(kind.kingdom, work);
      std::optional<Recording> recording = record(door, work);
      if (!recording) {
        std::fprintf(stderr, "%s could not play the %s visit\n", door.c_str(), kind.name.c_str());
        return 1;
      }
      const fs::path file = scratch / ("recording-" + std::to_string(entrants.size()));
      saveRecording(*recording, file);
      entrants.push_back({door, std::move(*recording), file, {}, {}});
    }
    // Every door and its replay take turns, visit by visit, so that whatever
    // else the machine does falls on all of them alike.
    for (int i = 0; i < visits; ++i) {
      for (Entrant& e : entrants) {
        copyKingdom(kind.kingdom, work);
        const std::optional<Ended> d = play({e.door, "DI"}, work, e.recording);
        const std::optional<Ended> r = play({replay, e.recordingFile.string()}, work, e.recording);
        if (!d || !r) {
          std::fprintf(stderr, "%s: a %s visit went astray\n", d ? "the replay" : e.door.c_str(), kind.name.c_str());
          return 1;
        }
        e.doorTimes.processor.push_back(d->processor);
        e.doorTimes.wall.push_back(d->wall);
        e.replayTimes.processor.push_back(r->processor);
        e.replayTimes.wall.push_back(r->wall);
      }
    }
    for (const Entrant& e : entrants) {
      std::size_t bytes = 0;
      for (const Step& step : e.recording) bytes += step.answer.size();
      std::printf("  %s (%zu answers, %zu bytes)\n", e.door.c_str(), e.recording.size(), bytes);
      printRow("door", e.doorTimes, e.replayTimes);
      printRow("replay", e.replayTimes, e.replayTimes);
      const bool judged = &e == &entrants.front();
      if (judged)
        met = met && figuresOf(e.doorTimes.processor).median <= 2 * figuresOf(e.replayTimes.processor).median;
      if (!haveStrace) continue;
      copyKingdom(kind.kingdom, work);
      const auto d = countCalls({e.door, "DI"}, work, e.recording, scratch / "trace");
      if (std::getenv("BM2_TRACE_FULL"))
        fs::copy_file(scratch / "trace", "/tmp/bm2-visit-trace-" + kind.name + "-" + std::to_string(&e - &entrants[0]),
                      fs::copy_options::overwrite_existing);
      const auto r = countCalls({replay, e.recordingFile.string()}, work, e.recording, scratch / "trace");
      if (d && r) {
        const double screens = static_cast<double>(e.recording.size());
        std::printf("    system calls: door %ld, replay %ld; reads that found nothing: door %ld (%.2f a screen), "
                    "replay %ld; files opened: door %ld, replay %ld\n",
                    d->total, r->total, d->emptyReads, static_cast<double>(d->emptyReads) / screens, r->emptyReads,
                    d->opens, r->opens);
        if (judged) met = met && d->emptyReads <= static_cast<long>(e.recording.size());
      }
    }
  }

  if (idleSeconds > 0) {
    std::printf("idle at Camelot's prompt for %d s:\n", idleSeconds);
    for (const std::string& door : doors) {
      copyKingdom(enrolled, work);
      const std::optional<double> perMinute = idleWakeUpsPerMinute(door, work, idleSeconds);
      if (perMinute) {
        std::printf("  %s: %.1f wake-ups a minute\n", door.c_str(), *perMinute);
      } else {
        std::printf("  %s: never reached the prompt\n", door.c_str());
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  std::printf("goals for %s (processor within 2x the replay, at most one empty read a screen): %s\n",
              doors.front().c_str(), met ? "met" : "MISSED");
  return met ? 0 : 1;
}
