#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_start.h"

namespace bm2::testing {

// Records the programs the door would start, and refuses them when told.
class FakePrograms : public ProgramStarter {
 public:
  struct Start {
    std::filesystem::path program;
    std::vector<std::string> args;
  };
  std::string startDetached(const std::filesystem::path& program, const std::vector<std::string>& args) override {
    started.push_back({program, args});
    return refusal;
  }
  std::vector<Start> started;
  std::string refusal;  // empty: every start succeeds
};

}  // namespace bm2::testing
