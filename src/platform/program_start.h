#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bm2 {

// Another program started by the door that goes on after the door has
// returned the caller to the BBS: the publisher of the kingdom's pages.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` with `args` apart from the door: in a session of its
  // own, with no terminal, its standard streams on /dev/null and none of the
  // door's other descriptors (the caller's line above all), so that the BBS
  // takes the line back and waits for nothing. Returns at once: an empty
  // text when the program is running, or else why it is not.
  virtual std::string startDetached(const std::filesystem::path& program, const std::vector<std::string>& args) = 0;
};

// The folder this program was started from (where its companion programs
// are installed), by the kernel's word or else by `argv0`; empty when
// neither tells.
std::filesystem::path runningProgramDir(const char* argv0);

// The real thing: a double fork and exec.
class PosixProgramStarter : public ProgramStarter {
 public:
  std::string startDetached(const std::filesystem::path& program, const std::vector<std::string>& args) override;
};

}  // namespace bm2
