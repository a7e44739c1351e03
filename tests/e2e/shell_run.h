#pragma once

// A command run through the shell as a sysop or a host's scheduler runs it:
// its exit code and everything it printed, standard error included.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace bm2::testing {

struct ShellRun {
  int exitCode = -1;
  std::string output;
};

inline ShellRun shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The built sysop's tool with `words`.
inline ShellRun sysopTool(const std::string& words) { return shell(std::string(BM2_SYSOP_PATH) + " " + words); }

}  // namespace bm2::testing
