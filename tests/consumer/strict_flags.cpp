// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Every public function of the subtype, instantiated, for a compiler's
// strictest warnings as errors (consumer_test.sh says which): the headers
// must not warn in a program that asks for them.
#include <subtypes/format.hpp>
#include <subtypes/subtype.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <version>

#ifdef __cpp_lib_format
#include <format>
#endif

namespace {

using indextype = subtypes::subtype<1, 10>;
using numbertype = subtypes::subtype<1, 100>;
using anyvalue = subtypes::subtype<-2147483647 - 1, 2147483647>;
enum : unsigned char { enumerated_ten = 10 };

std::string uses(int count_of_arguments, std::string_view text) {
  indextype count = 5;
  numbertype number = count;
  count = number;
  count = indextype{enumerated_ten};
  const anyvalue any = anyvalue::checked(count_of_arguments);
  const indextype narrowed = any;
  const auto wide = static_cast<std::int64_t>(count_of_arguments);
  const std::optional<indextype> maybe = indextype::trychecked(wide);
  const indextype nearest = indextype::clamped(static_cast<std::uint64_t>(wide));
  const indextype checked = indextype::checked(static_cast<unsigned short>(count_of_arguments));
  const bool inside = indextype::contains(wide) && indextype::includes(2, 9) &&
                      indextype::overlaps(5, 20);
  const auto [end, error] =
      from_chars(std::to_address(text.begin()), std::to_address(text.end()), count);
  std::string written(8, ' ');
  static_cast<void>(to_chars(std::to_address(written.begin()), std::to_address(written.end()),
                             number, 16));
  const std::size_t hashed = std::hash<indextype>{}(count);
  std::ostringstream out;
  out << count << number << narrowed << (maybe ? *maybe : nearest) << checked << inside << hashed
      << (error == std::errc{}) << (end == std::to_address(text.end())) << written;
#ifdef __cpp_lib_format
  out << std::format("{:>4}{:#x}", count, number);
#endif
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  static_cast<void>(argv);
  return uses(argc, "7").empty() ? 1 : 0;
}
