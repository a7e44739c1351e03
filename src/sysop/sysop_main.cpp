#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "sysop/sysop_command.h"

namespace {

// The directory this program lives in, to find the data beside its build.
std::filesystem::path programDir(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  const std::filesystem::path called = std::filesystem::absolute(argv0, error);
  return error ? std::filesystem::path() : called.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const char* setting = std::getenv("BM2_DATA");
  const std::filesystem::path dataDir = bm2::defaultDataDir(
      setting ? std::optional<std::string_view>(setting) : std::nullopt, programDir(argc > 0 ? argv[0] : ""));
  return bm2::runSysopCommand(words, dataDir, std::cin, std::cout, std::cerr);
}
