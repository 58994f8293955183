// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Every public function of the subtype's headers, instantiated, for a
// compiler's strictest warnings as errors (tests/consumer/CMakeLists.txt says which): the
// headers must not warn in a program that asks for them. Run with no
// argument, it ends with status 0 only if each gave what it must.
#include <subtypes/format.hpp>
#include <subtypes/limits.hpp>  // IWYU pragma: keep ; std::numeric_limits of a subtype
#include <subtypes/subtype.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#ifdef SUBTYPES_FORMAT
#include <format>
#endif

namespace {

using indextype = subtypes::subtype<1, 10>;
using numbertype = subtypes::subtype<1, 100>;
using anyvalue = subtypes::subtype<-2147483647 - 1, 2147483647>;
enum : unsigned char { enumerated_ten = 10 };

// With one as count_of_arguments and "7" as text.
bool each_gives_what_it_must(int count_of_arguments, std::string_view text) {
  indextype count = 5;
  numbertype number = count;
  count = number;
  const bool stored = count == 5 && number == 5;
  count = indextype{enumerated_ten};
  const anyvalue any = anyvalue::checked(count_of_arguments);
  const indextype narrowed = any;
  const auto wide = static_cast<std::int64_t>(count_of_arguments) * 4294967296;
  const std::optional<indextype> none = indextype::trychecked(wide);
  const indextype nearest = indextype::clamped(static_cast<std::uint64_t>(wide));
  const indextype checked = indextype::checked(static_cast<unsigned short>(count_of_arguments));
  const bool inside = indextype::contains(count_of_arguments) && !indextype::contains(wide) &&
                      indextype::includes(2, 9) && indextype::overlaps(5, 20);
  const auto [end, error] =
      from_chars(std::to_address(text.begin()), std::to_address(text.end()), count);
  std::string written(2, ' ');
  const auto [last, written_error] = to_chars(std::to_address(written.begin()),
                                              std::to_address(written.end()), numbertype{42}, 16);
  std::ostringstream printed;
  printed << count << ' ' << number;
  bool right = stored && narrowed == 1 && !none && nearest == 10 && checked == 1 && inside &&
               error == std::errc{} && end == std::to_address(text.end()) && count == 7 &&
               written_error == std::errc{} && last == std::to_address(written.end()) &&
               written == "2a" && printed.str() == "7 5" &&
               std::hash<indextype>{}(count) == std::hash<std::int32_t>{}(7);
  std::int32_t sum = 0;
  for (const indextype value : indextype::range()) {
    sum += value;
  }
  const auto values = indextype::range();
  right = right && sum == 55 && values.size() == 10 && !values.empty() && values.begin()[9] == 10 &&
          values.end() - values.begin() == 10 && *(values.end() - 1) == 10 &&
          values.begin() < values.end();
  using limits = std::numeric_limits<indextype>;
  right = right && limits::is_specialized && limits::min() == 1 && limits::lowest() == 1 &&
          limits::max() == 10 && !limits::is_signed && limits::epsilon() == 1;
#ifdef SUBTYPES_FORMAT
  right = right && std::format("{:>4}{:#x}", count, number) == "   70x5";
#endif
  return right;
}

}  // namespace

int main(int argc, char** argv) {
  static_cast<void>(argv);
  return each_gives_what_it_must(argc, "7") ? 0 : 1;
}
