// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Ordinary code that holds subtypes, one use a case: temporaries in calls,
// braced lists, pairs, tuples, aggregates, maps, a ternary, a returned pair,
// a constexpr array, the concepts and traits, an array indexed by a subtype,
// a number read from a stream, ranges, and a number read from outside.
// Every compiler the
// project claims must compile it; run, it names each case whose result is
// wrong and ends with status 1, or ends with status 0 in silence. Its
// argument, when given, is the number read from outside: "7". With
// CONSUMER_IMPORT it takes the subtype by `import subtypes;`, after the
// standard headers, and otherwise by the headers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include <version>
#if defined(__cpp_lib_format) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 170000)
#include <format>
#define CONSUMER_FORMAT 1
#endif

#ifdef CONSUMER_IMPORT
import subtypes;
#else
#include <subtypes/array.hpp>
#include <subtypes/format.hpp>
#include <subtypes/limits.hpp>
#include <subtypes/ranges.hpp>
#include <subtypes/subtype.hpp>
#endif

namespace {

using idx = subtypes::subtype<1, 10>;
using num = subtypes::subtype<1, 100>;

int sum(idx a, idx b) { return a + b; }
int sum3(idx a, num b, idx c) { return a + b + c; }

std::pair<idx, num> returned_pair() { return {idx{1}, num{2}}; }
std::pair<idx, num> returned_pair_made() { return std::make_pair(idx{3}, num{40}); }

struct reading {
  idx channel;
  num level;
};

// The concepts, as generic code names them.
template <subtypes::source T>
constexpr bool takes_from() {
  return true;
}
static_assert(subtypes::integer<std::int64_t> && !subtypes::integer<bool>);
static_assert(subtypes::source<idx> && takes_from<num>());
static_assert(subtypes::nonnumber<double> && !subtypes::nonnumber<int>);
template <subtypes::bounded T>
constexpr std::int64_t count_of() {
  return std::int64_t{subtypes::bounds<T>::last} - subtypes::bounds<T>::first + 1;
}
static_assert(subtypes::is_subtype_v<idx> && !subtypes::is_subtype_v<int> &&
              count_of<num>() == 100);
static_assert(std::equality_comparable_with<idx, int> &&
              std::is_same_v<std::common_type_t<num, std::int32_t>, std::int32_t>);
static_assert(std::ranges::view<idx::values> && std::ranges::borrowed_range<idx::values>);

// An array indexed by a subtype, each element reached without a check.
constexpr subtypes::array<int, idx> squares() {
  subtypes::array<int, idx> made{};
  for (const idx i : idx::range()) {
    made[i] = i * i;
  }
  return made;
}
static_assert(squares()[3] == 9 && squares().back() == 100 && subtypes::get<0>(squares()) == 1);

constexpr std::array<idx, 3> table{idx{1}, idx{2}, idx{3}};
constexpr std::array<num, 2> widened{table[0], table[2]};  // always fits: no check
static_assert(widened[1] == 3);

// A number read from outside, stored through a check: `text` as typed.
std::optional<idx> read(const char* text) {
  idx value{1};
  const char* end = text + std::strlen(text);
  const auto [ptr, error] = from_chars(text, end, value);
  if (error != std::errc{} || ptr != end) {
    return std::nullopt;
  }
  return value;
}

struct use {
  const char* name;
  bool (*holds)(bool flag, const char* input);
};

const use uses[] = {
    {"temporaries in a call", [](bool, const char*) { return sum(idx{1}, idx{2}) == 3; }},
    {"a temporary and a constant in a call", [](bool, const char*) { return sum(idx{4}, 5) == 9; }},
    {"three temporaries of two subtypes",
     [](bool, const char*) { return sum3(idx{1}, num{50}, idx{2}) == 53; }},
    {"a braced list of temporaries",
     [](bool, const char*) {
       const std::vector<idx> v{idx{3}, idx{4}};
       return v.size() == 2 && v[1] == 4;
     }},
    {"a braced list of constants",
     [](bool, const char*) {
       const std::vector<num> v{10, 20, 30};
       return v.back() == 30;
     }},
    {"emplace_back then push_back",
     [](bool, const char*) {
       std::vector<idx> v;
       v.emplace_back(idx{5});
       v.push_back(idx{6});
       return v[0] == 5 && v[1] == 6;
     }},
    {"a pair of temporaries",
     [](bool, const char*) {
       const std::pair<idx, num> p{idx{1}, num{2}};
       return p.first == 1 && p.second == 2;
     }},
    {"a tuple",
     [](bool, const char*) {
       const std::tuple<idx, num, idx> t{idx{1}, num{99}, idx{10}};
       return std::get<1>(t) == 99 && std::get<2>(t) == 10;
     }},
    {"an aggregate",
     [](bool, const char*) {
       const reading r{idx{2}, num{75}};
       const reading d{.channel = idx{3}, .level = 4};
       return r.level == 75 && d.channel == 3;
     }},
    {"a map keyed by a subtype",
     [](bool, const char*) {
       const std::map<idx, num> m{{idx{1}, num{2}}, {idx{3}, num{4}}};
       return m.at(idx{3}) == 4;
     }},
    {"unordered containers",
     [](bool, const char*) {
       const std::unordered_set<idx> s{idx{1}, idx{2}, idx{1}};
       std::unordered_map<num, int> counts;
       ++counts[num{7}];
       ++counts[num{7}];
       return s.size() == 2 && counts.at(num{7}) == 2;
     }},
    {"a ternary of temporaries",
     [](bool flag, const char*) {
       const idx t = flag ? idx{2} : idx{3};
       return t == (flag ? 2 : 3);
     }},
    {"a returned pair",
     [](bool, const char*) {
       const auto [a, b] = returned_pair();
       const auto [c, d] = returned_pair_made();
       return a == 1 && b == 2 && c == 3 && d == 40;
     }},
    {"a constexpr array", [](bool, const char*) { return table[2] == 3 && widened[0] == 1; }},
    {"an optional", [](bool, const char*) { return std::optional<idx>{idx{4}}.value() == 4; }},
    {"a number read from outside",
     [](bool, const char* input) {
       const std::optional<idx> typed = read(input);
       return typed == idx{7} && !read("11") && !read("4294967297") && !read("seven");
     }},
    {"written by to_chars",
     [](bool, const char*) {
       std::array<char, 4> text{};
       const auto [end, error] = to_chars(text.data(), text.data() + text.size(), idx{10});
       return error == std::errc{} && std::string(text.data(), end) == "10";
     }},
    {"its bounds from std::numeric_limits",
     [](bool, const char*) {
       return std::numeric_limits<idx>::min() == 1 && std::numeric_limits<num>::max() == 100 &&
              std::numeric_limits<idx>::is_specialized;
     }},
#ifdef CONSUMER_FORMAT
    {"formatted by std::format",
     [](bool, const char*) { return std::format("{:>3}", num{42}) == " 42"; }},
#endif
    {"an array indexed by a subtype",
     [](bool, const char*) {
       subtypes::array<int, idx> counts{};
       counts[3] = 1;
       int seen = 0;
       for (auto [index, element] : counts.indexed()) {
         seen += index * element;
       }
       const auto [one, two, three, four, five, six, seven, eight, nine, ten] = squares();
       return seen == 3 && counts.size() == 10 && three + ten == 109 &&
              one + two + four + five + six + seven + eight + nine == 276;
     }},
    {"a number read from a stream",
     [](bool, const char* input) {
       std::istringstream in{std::string{input} + " 11"};
       idx value{1};
       in >> value;
       const bool first = static_cast<bool>(in) && value == 7;
       in >> value;
       return first && in.fail() && value == 7;
     }},
    {"beside plain integers, in the ranges",
     [](bool, const char*) {
       const std::vector<idx> held{2, 7};
       const auto found = std::ranges::find(idx::range(), idx{7});
       return std::ranges::find(held, 7) != held.end() && *found == 7 && idx::range()[9] == 10 &&
              std::ranges::equal(held, std::vector<int>{2, 7});
     }},
    {"a wider value checked as it is",
     [](bool, const char* input) {
       const std::int64_t wide = std::strtoll(input, nullptr, 10) + std::int64_t{4294967290};
       return !idx::trychecked(wide) && idx::clamped(wide) == 10 &&
              idx::checked(std::string{input}.size()) == 1;
     }},
};

}  // namespace

int main(int argc, char** argv) {
  const bool flag = argc > 2;
  const char* input = argc > 1 ? argv[1] : "7";
  int failed = 0;
  for (const use& u : uses) {
    if (!u.holds(flag, input)) {
      std::printf("wrong: %s\n", u.name);
      failed = 1;
    }
  }
  return failed;
}
