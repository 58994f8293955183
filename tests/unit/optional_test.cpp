// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// subtypes::optional: a subtype's value or none, in the subtype's own size.
#include <subtypes/array.hpp>
#include <subtypes/format.hpp>  // IWYU pragma: keep ; std::format, where it is
#include <subtypes/optional.hpp>
#include <subtypes/subtype.hpp>

#include "program.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <unordered_set>

#ifdef SUBTYPES_FORMAT
#include <format>
#endif

namespace {

using subtypes::subtype;
using celsius = subtype<-40, 125>;
using channel = subtype<1, 16>;
constexpr std::int32_t int32_min = -2147483647 - 1;
constexpr std::int32_t int32_max = 2147483647;

// --- What it is ------------------------------------------------------------

// The subtype's own size and alignment, for subtypes anywhere in the base
// type, up to either end of it (where the empty state lies past the other
// end), and trivially copyable; an array of them is the subtype's size per
// element. std::optional is twice that.
template <typename S>
constexpr bool as_small_as_its_subtype() {
  using held = subtypes::optional<S>;
  return sizeof(held) == sizeof(S) && alignof(held) == alignof(S) &&
         std::is_trivially_copyable_v<held> && std::is_standard_layout_v<held> &&
         sizeof(subtypes::array<held, channel>) == 16 * sizeof(S) &&
         sizeof(std::optional<S>) == 2 * sizeof(S);
}
static_assert(as_small_as_its_subtype<indextype>() && as_small_as_its_subtype<celsius>() &&
              as_small_as_its_subtype<subtype<int32_min, 0>>() &&
              as_small_as_its_subtype<subtype<0, int32_max>>() &&
              as_small_as_its_subtype<subtype<int32_min + 1, int32_max>>() &&
              as_small_as_its_subtype<subtype<int32_min, int32_max - 1>>() &&
              as_small_as_its_subtype<subtype<7, 7>>());

// Stored into as the subtype is: a constant it admits, a value of it or of a
// subtype it takes, none, or what trychecked() gives; never a plain value
// known only at run time, a number outside, a disjoint subtype or a
// nonnumber (the compile.optional_* cases show each refusal's words).
using reading = subtypes::optional<celsius>;
static_assert(std::is_constructible_v<reading, celsius> &&
              std::is_constructible_v<reading, channel> &&
              std::is_constructible_v<reading, subtype<100, 200>> &&
              std::is_constructible_v<reading, std::nullopt_t> &&
              std::is_constructible_v<reading, std::optional<celsius>> &&
              std::is_constructible_v<reading, std::optional<channel>> &&
              std::is_convertible_v<subtypes::optional<channel>, reading>);
static_assert(!std::is_constructible_v<reading, subtype<200, 300>> &&
              !std::is_constructible_v<reading, double> &&
              !std::is_constructible_v<reading, bool> && !std::is_constructible_v<reading, char> &&
              !std::is_constructible_v<reading, std::optional<subtype<200, 300>>> &&
              !std::is_constructible_v<reading, subtypes::optional<subtype<200, 300>>>);
static_assert(std::is_convertible_v<reading, std::optional<celsius>> &&
              std::is_same_v<reading::value_type, celsius> &&
              std::is_same_v<decltype(subtypes::optional{celsius{5}}), reading>);

// Everything in a constant expression: each step's state, as has_value(),
// bool, *, value(), value_or() and the conversions see it.
constexpr bool steps() {
  reading held;
  bool sound = !held.has_value() && !held && held == std::nullopt && held.value_or(7) == 7;
  held = 125;
  sound = sound && held && *held == 125 && held.value() == 125 && held.value_or(7) == 125;
  held = celsius::trychecked(126);
  sound = sound && !held;
  held = celsius::trychecked(-40);
  sound = sound && held == -40;
  held.reset();
  sound = sound && !held;
  // cppcheck-suppress knownConditionTrueFalse ; what emplace() stored, asked
  sound = sound && held.emplace(3) == 3 && *held == 3;
  *held = 4;
  sound = sound && held == 4;
  const std::optional<celsius> standard = held;
  reading back = standard;
  sound = sound && standard && *standard == 4 && back == held;
  back = std::optional<celsius>{};
  sound = sound && !back && !std::optional<celsius>(back);
  held = channel{16};  // a narrower subtype, unchecked
  sound = sound && held == 16;
  held = subtypes::optional<channel>{};  // and a narrower optional
  sound = sound && !held;
  held = subtypes::optional<subtype<100, 200>>{110};  // an overlapping one, checked
  sound = sound && held == 110;
  held = subtypes::optional<channel>{16};
  swap(held, back);
  return sound && !held && back == 16;
}
static_assert(steps());

// A subtype reaching the base type's least value holds its empty state
// above the last bound instead; neither is a value it ever shows.
constexpr bool at_the_base_types_least() {
  subtypes::optional<subtype<int32_min, 0>> held = int32_min;
  // cppcheck-suppress knownConditionTrueFalse ; what the store left, asked
  bool sound = held == int32_min;
  held = std::nullopt;
  sound = sound && !held && held.value_or(0) == 0;
  held = 0;
  // cppcheck-suppress knownConditionTrueFalse ; what the store left, asked
  return sound && held == 0;
}
static_assert(at_the_base_types_least());

// --- Comparisons -------------------------------------------------------------

// As std::optional's: none equals none and precedes every value; a value
// compares with a value, and with numbers of any integer type and subtypes,
// each in its own type.
struct comparison_case {
  // cppcheck-suppress unusedStructMember ; read by the cases' names
  const char* name;
  reading left;
  reading right;
  std::strong_ordering order;
};
// Printed by its name where a case fails.
void PrintTo(const comparison_case& tested, std::ostream* out) { *out << tested.name; }
class Comparison : public testing::TestWithParam<comparison_case> {};

TEST_P(Comparison, OrdersAsStdOptional) {
  const comparison_case& c = GetParam();
  EXPECT_EQ(c.left <=> c.right, c.order);
  EXPECT_EQ(c.left == c.right, c.order == 0);
  EXPECT_EQ(c.right <=> c.left, 0 <=> (c.left <=> c.right));
  const std::optional<celsius> left = c.left;
  const std::optional<celsius> right = c.right;
  EXPECT_EQ(left <=> right, c.order) << "as std::optional orders the same values";
}

INSTANTIATE_TEST_SUITE_P(
    Values, Comparison,
    testing::Values(comparison_case{"none_none", {}, {}, std::strong_ordering::equal},
                    comparison_case{"none_first", {}, -40, std::strong_ordering::less},
                    comparison_case{"last_none", 125, {}, std::strong_ordering::greater},
                    comparison_case{"equal", 20, 20, std::strong_ordering::equal},
                    comparison_case{"first_last", -40, 125, std::strong_ordering::less}),
    [](const testing::TestParamInfo<comparison_case>& tested) {
      return std::string(tested.param.name);
    });

TEST(Comparison, WithNumbersNoneAndSubtypes) {
  const reading cold = -40;
  const reading none;
  EXPECT_TRUE(cold == -40);
  EXPECT_TRUE(cold != -41);
  EXPECT_TRUE(cold < 0);
  EXPECT_TRUE(cold > -41);
  // -40 compared as -40, not as 2^32 - 40.
  EXPECT_TRUE(cold < 0U);
  EXPECT_TRUE(cold != 4294967256U);
  EXPECT_TRUE(cold == std::int64_t{-40});
  EXPECT_TRUE(cold < std::uint64_t{0});
  EXPECT_TRUE(cold == celsius{-40});
  EXPECT_TRUE(cold < channel{1});
  // None is no number: not even the one that stands for it.
  EXPECT_TRUE(none != -41);
  EXPECT_TRUE(none < -41);
  EXPECT_TRUE(none != 0U);
  EXPECT_TRUE(none == std::nullopt);
  EXPECT_TRUE(cold != std::nullopt);
  EXPECT_TRUE(none < cold);
  EXPECT_TRUE(cold > std::nullopt);
}

// --- Reading and the end of the process -------------------------------------

TEST(Reading, ValueOfNoneThrowsAsStdOptionalDoes) {
#if defined(__clang__) && defined(__MINGW32__)
  // A throw ends a program that Clang builds for MinGW-w64 against GCC's
  // libstdc++ (its own, std::optional's, any), which the suite's other
  // builds throw and catch.
  GTEST_SKIP() << "a throw ends a program of Clang for MinGW-w64 with GCC's libstdc++";
#endif
  const reading none;
  EXPECT_THROW(static_cast<void>(none.value()), std::bad_optional_access);
  EXPECT_EQ(reading{5}.value(), 5);
}

// * and -> of an empty optional would show its empty state, a number
// outside the subtype: they end the process after one line instead.
TEST(Reading, ThroughStarOrArrowOfNoneEndsTheProcess) {
  const char* const line = "^subtype optional read while empty\n$";
  reading none;
  const reading also_none;
  EXPECT_DEATH(static_cast<void>(*none), line);
  EXPECT_DEATH(static_cast<void>(*also_none), line);
  EXPECT_DEATH(static_cast<void>(static_cast<std::int32_t>(*none.operator->())), line);
  EXPECT_DEATH(static_cast<void>(static_cast<std::int32_t>(*also_none.operator->())), line);
  none = 7;
  EXPECT_EQ(*none, 7);
  EXPECT_EQ(static_cast<std::int32_t>(*none.operator->()), 7);
}

// --- Text --------------------------------------------------------------------

// from_chars and >> store what the subtype admits, and keep what the
// optional held otherwise, as they do for the subtype.
struct text_case {
  // cppcheck-suppress unusedStructMember ; read by the cases' names
  const char* name;
  const char* text;
  std::errc error;
  reading stored;
};
void PrintTo(const text_case& tested, std::ostream* out) {
  *out << tested.name << ": \"" << tested.text << '"';
}
class FromText : public testing::TestWithParam<text_case> {};

TEST_P(FromText, StoresOnlyWhatTheSubtypeAdmits) {
  const text_case& c = GetParam();
  const std::string text = c.text;
  reading held = 99;
  const std::from_chars_result result =
      subtypes::from_chars(text.data(), text.data() + text.size(), held);
  EXPECT_EQ(result.ec, c.error);
  EXPECT_EQ(held, c.stored);

  reading streamed = 99;
  std::istringstream in(text);
  in >> streamed;
  EXPECT_EQ(static_cast<bool>(in), c.error == std::errc{});
  EXPECT_EQ(streamed, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FromText,
    testing::Values(text_case{"first", "-40", std::errc{}, -40},
                    text_case{"last", "125", std::errc{}, 125},
                    text_case{"below", "-41", std::errc::result_out_of_range, 99},
                    text_case{"above", "126", std::errc::result_out_of_range, 99},
                    text_case{"no_number", "warm", std::errc::invalid_argument, 99}),
    [](const testing::TestParamInfo<text_case>& tested) { return std::string(tested.param.name); });

TEST(FromText, IntoAnEmptyOneThatStaysEmpty) {
  reading held;
  const std::string text = "200";
  EXPECT_EQ(subtypes::from_chars(text.data(), text.data() + text.size(), held).ec,
            std::errc::result_out_of_range);
  EXPECT_FALSE(held);
}

#ifdef SUBTYPES_FORMAT
TEST(Formatting, AsItsValueOrNone) {
  EXPECT_EQ(std::format("{} {:>4} {:+}", reading{20}, reading{-5}, reading{7}), "20   -5 +7");
  EXPECT_EQ(std::format("{}", reading{}), "none");
}
#endif

// --- Hashing -----------------------------------------------------------------

// As its value hashes; none apart from every value.
TEST(Hashing, AsItsValueAndNoneApart) {
  EXPECT_EQ(std::hash<reading>{}(reading{20}), std::hash<celsius>{}(celsius{20}));
  std::unordered_set<reading> seen;
  for (const celsius value : celsius::range()) {
    seen.insert(value);
  }
  seen.insert(std::nullopt);
  seen.insert(reading{});
  EXPECT_EQ(seen.size(), celsius::range().size() + 1);
}

}  // namespace
