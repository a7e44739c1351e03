/*
 * Builds the one-line text by which a problem is shown to the sysop.
 */
#include "sysop/source_problem.h"

namespace bm2 {

std::string describe(const SourceProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) text += ":" + std::to_string(problem.line);
  return text + ": " + problem.message;
}

}  // namespace bm2
