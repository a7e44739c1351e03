#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bm2 {

// One value for a message's placeholder.
class FillArg {
 public:
  FillArg(std::string_view text) : text_(text), isText_(true) {}
  FillArg(const std::string& text) : text_(text), isText_(true) {}
  FillArg(const char* text) : text_(text), isText_(true) {}
  FillArg(int number) : number_(number) {}
  FillArg(long number) : number_(number) {}
  FillArg(long long number) : number_(number) {}
  FillArg(unsigned number) : number_(number) {}
  FillArg(unsigned long number) : number_(static_cast<std::int64_t>(number)) {}

  bool isText() const { return isText_; }
  std::string_view text() const { return text_; }
  std::int64_t number() const { return number_; }

 private:
  std::string_view text_;
  std::int64_t number_ = 0;
  bool isText_ = false;
};

// Fills a message's printf-style placeholders (%s, %d, %u, %c, %ld, with an
// optional '-' or '0' flag and a width; %% for a percent sign) from `args`.
// Player text is only ever an argument, never the format, so it cannot
// change what is printed. Missing arguments fill as nothing.
std::string fill(std::string_view format, std::initializer_list<FillArg> args);

}  // namespace bm2
