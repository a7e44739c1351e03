#pragma once

#include <string>

namespace bm2 {

// Something wrong in one of the kingdom's files, for the sysop to fix: the
// file's name, the line it is on (0 for the file as a whole) and what is
// wrong.
struct SourceProblem {
  std::string file;
  int line = 0;
  std::string message;
  friend bool operator==(const SourceProblem&, const SourceProblem&) = default;
};

// "file:line: message", or "file: message" for the whole file.
std::string describe(const SourceProblem& problem);

}  // namespace bm2
