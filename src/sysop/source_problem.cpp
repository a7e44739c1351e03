#include "sysop/source_problem.h"

namespace bm2 {

// Built by appending onto the file's name, never by putting a piece in front
// of a string, which some optimisers mistake for copying over itself.
std::string describe(const SourceProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) {
    text += ':';
    text += std::to_string(problem.line);
  }
  text += ": ";
  text += problem.message;
  return text;
}

}  // namespace bm2
