// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Properties of the subtype template and of the program's two subtypes.
#include <subtypes/format.hpp>  // IWYU pragma: keep ; std::format, where it is
#include <subtypes/limits.hpp>  // IWYU pragma: keep ; std::numeric_limits of a subtype
#include <subtypes/ranges.hpp>  // IWYU pragma: keep ; range() as a view
#include <subtypes/subtype.hpp>

#include "program.hpp"
#include "standard_headers_first.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ios>
#include <istream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#ifdef SUBTYPES_FORMAT
#include <format>
#endif

using subtypes::subtype;

namespace {

constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

// Every value of the base type, as a subtype: the source of the run-time
// stores below, so that any base value can be offered to a narrower subtype.
using anyvalue = subtype<int32_min, int32_max>;

// --- Storage: exactly the base type, bounds never stored -------------------

// Each explicit instantiation below checks one subtype.
template <typename T>
struct stored_as_base {
  static_assert(sizeof(T) == sizeof(std::int32_t));
  static_assert(alignof(T) == alignof(std::int32_t));
  static_assert(std::is_trivially_copyable_v<T>);
  static_assert(std::is_standard_layout_v<T>);
};

// Made without a value, in every way a program does, a subtype holds its
// first bound, never 0 nor a value outside the bounds.
template <typename T>
constexpr bool made_without_a_value_holds_the_first_bound() {
  T made;
  T braced{};
  T assigned = T::checked(T::last);
  const bool held_the_last = assigned == T::last;
  assigned = {};
  T exchanged = T::checked(T::last);
  const T previous = std::exchange(exchanged, {});
  return made == T::first && braced == T::first && T() == T::first && held_the_last &&
         assigned == T::first && exchanged == T::first && previous == T::last;
}

template <typename T>
struct made_without_a_value {
  static_assert(std::is_nothrow_default_constructible_v<T>);
  static_assert(made_without_a_value_holds_the_first_bound<T>());
};

template struct made_without_a_value<indextype>;
template struct made_without_a_value<numbertype>;
template struct made_without_a_value<anyvalue>;
template struct made_without_a_value<subtype<7, 7>>;
template struct made_without_a_value<subtype<-5, -1>>;

template struct stored_as_base<indextype>;
template struct stored_as_base<numbertype>;
template struct stored_as_base<anyvalue>;
template struct stored_as_base<subtype<7, 7>>;

// --- std::numeric_limits: the bounds, for generic code --------------------------

template <typename T, std::int32_t First, std::int32_t Last, bool Signed>
struct limited_as {
  using limits = std::numeric_limits<T>;
  static_assert(limits::is_specialized && limits::is_bounded && limits::is_integer &&
                limits::is_exact && !limits::is_modulo && limits::radix == 2);
  static_assert(limits::is_signed == Signed);
  static_assert(limits::digits == 31 && limits::digits10 == 9);
  static_assert(std::is_same_v<decltype(limits::min()), T> &&
                std::is_same_v<decltype(limits::max()), T>);
  static_assert(limits::min() == First && limits::lowest() == First && limits::max() == Last);
  // What an integer has no value for is T(), which is admitted.
  static_assert(limits::epsilon() == First && limits::infinity() == First &&
                limits::quiet_NaN() == First && limits::denorm_min() == First);
};

template struct limited_as<indextype, 1, 10, false>;
template struct limited_as<numbertype, 1, 100, false>;
template struct limited_as<anyvalue, int32_min, int32_max, true>;
template struct limited_as<subtype<-5, -1>, -5, -1, true>;
template struct limited_as<subtype<0, 0>, 0, 0, false>;

// --- Conversions -----------------------------------------------------------

// Reads as the base type.
static_assert(std::is_nothrow_convertible_v<indextype, std::int32_t>);
static_assert(std::is_nothrow_convertible_v<numbertype, std::int32_t>);
static_assert(std::is_same_v<decltype(indextype{} + numbertype{}), std::int32_t>);

// Plain assignment between the subtypes works in both directions.
static_assert(std::is_nothrow_assignable_v<numbertype&, indextype>);
static_assert(std::is_nothrow_assignable_v<indextype&, numbertype>);

// A subtype whose range shares no value with the target's, on either side,
// cannot be stored at all; one that touches or overlaps the target's can.
static_assert(!std::is_assignable_v<indextype&, subtype<11, 20>>);
static_assert(!std::is_assignable_v<indextype&, subtype<-5, 0>>);
static_assert(!std::is_convertible_v<subtype<11, 20>, indextype>);
static_assert(!std::is_constructible_v<indextype, subtype<11, 20>>);
static_assert(std::is_nothrow_assignable_v<indextype&, subtype<10, 20>>);
static_assert(std::is_nothrow_assignable_v<indextype&, subtype<-5, 1>>);
static_assert(std::is_nothrow_assignable_v<indextype&, subtype<5, 200>>);
static_assert(indextype::overlaps(10, 20) && indextype::overlaps(-5, 1) &&
              !indextype::overlaps(11, 20) && !indextype::overlaps(-5, 0));

static_assert(indextype::first == 1 && indextype::last == 10);
static_assert(numbertype::first == 1 && numbertype::last == 100);

// Compared with its base type as the plain integers compare: their common
// type and common reference are the base type. Nothing that did not
// convert before does now.
static_assert(std::is_same_v<std::common_type_t<indextype, std::int32_t>, std::int32_t>);
static_assert(std::is_same_v<std::common_type_t<std::int32_t, numbertype>, std::int32_t>);
static_assert(
    std::is_same_v<std::common_reference_t<const indextype&, const std::int32_t&>, std::int32_t>);
static_assert(std::is_same_v<std::common_reference_t<std::int32_t&, indextype&&>, std::int32_t>);
static_assert(std::equality_comparable_with<indextype, std::int32_t> &&
              std::totally_ordered_with<numbertype, std::int32_t>);
static_assert(!std::is_convertible_v<double, indextype> && !std::is_assignable_v<indextype&, bool>);

// --- For generic code: whether a type is a subtype, and its bounds -----------

static_assert(subtypes::is_subtype_v<indextype> &&
              subtypes::is_subtype_v<const volatile numbertype>);
static_assert(!subtypes::is_subtype_v<std::int32_t> && !subtypes::is_subtype_v<indextype&>);
static_assert(subtypes::bounded<indextype> && !subtypes::bounded<std::int32_t>);
static_assert(subtypes::bounds<indextype>::first == 1 &&
              subtypes::bounds<const indextype>::last == 10 &&
              subtypes::bounds<numbertype>::size == 100 &&
              std::is_same_v<subtypes::bounds<indextype>::basetype, std::int32_t>);
static_assert(subtypes::bounds<subtype<-2147483647 - 1, 2147483647>>::size == 4294967296U);
template <subtypes::bounded T>
constexpr std::int64_t width() {
  return std::int64_t{subtypes::bounds<T>::last} - subtypes::bounds<T>::first + 1;
}
static_assert(width<subtype<-5, 5>>() == 11);

// --- Assignment semantics, proved at compile time ---------------------------

// The main procedure's stores, observed as it runs in a constant expression:
// 5 into count, 5 into number, 7 into count, 7 into number, and no other.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> observed_stores() {
  std::array<std::pair<std::string_view, std::int32_t>, 4> stores{};
  std::size_t made = 0;
  // .at(): a fifth store is no constant expression, and fails the build.
  storevalues([&](std::string_view variable, std::int32_t value) {
    stores.at(made++) = {variable, value};
  });
  return made == stores.size() ? stores : decltype(stores){};
}
static_assert(observed_stores() == std::array<std::pair<std::string_view, std::int32_t>, 4>{
                                       {{"count", 5}, {"number", 5}, {"count", 7}, {"number", 7}}});

// Storing any admitted value of indextype into numbertype keeps the value,
// and the two variables then compare equal.
constexpr bool every_index_fits_in_number() {
  for (std::int32_t value = indextype::first; value <= indextype::last; ++value) {
    const indextype count = indextype::checked(value);
    numbertype number;
    number = count;
    if (number != count || number != value) {
      return false;
    }
  }
  return true;
}
static_assert(every_index_fits_in_number());

// The bounds are compared correctly at the extremes of the base type.
static_assert(anyvalue::contains(int32_min) && anyvalue::contains(int32_max));
static_assert(subtype<int32_min, int32_min>::contains(int32_min));
static_assert(!subtype<int32_min, int32_min>::contains(int32_min + 1));
static_assert(subtype<int32_max, int32_max>::contains(int32_max));
static_assert(!subtype<int32_max, int32_max>::contains(int32_max - 1));
static_assert(indextype::includes(2, 9) && !indextype::includes(0, 10) &&
              !indextype::includes(1, 11));
static_assert(anyvalue::includes(int32_min, int32_max));

// --- Run-time stores ---------------------------------------------------------

// The two ways a base value known only at run time reaches a subtype: stored
// from a variable of `anyvalue`, the widest subtype, so that the target's
// check runs at run time, or passed to the target's checked().
enum class path { assignment, checked };

template <typename Target>
std::int32_t store_by(path how, std::int32_t value) {
  Target target;  // NOLINT(cppcoreguidelines-pro-type-member-init): as in the program
  if (how == path::assignment) {
    const anyvalue source = anyvalue::checked(value);
    target = source;
  } else {
    target = Target::checked(value);
  }
  return target;
}

// One value offered to one subtype; each case is tried on both paths.
struct store_case {
  const char* target;
  std::int32_t first;
  std::int32_t last;
  std::int32_t value;
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::int32_t (*store)(path, std::int32_t);
};

template <typename Target>
store_case make_case(const char* target, std::int32_t value) {
  return {target, Target::first, Target::last, value, &store_by<Target>};
}

using store_param = std::tuple<store_case, path>;

void PrintTo(const store_case& c, std::ostream* os) {
  *os << c.value << " into " << c.target << " (" << c.first << " .. " << c.last << ")";
}

void PrintTo(path how, std::ostream* os) {
  *os << (how == path::assignment ? "by assignment" : "through checked()");
}

std::string case_name(const testing::TestParamInfo<store_param>& info) {
  const auto& [c, how] = info.param;
  return std::string{c.target} + "_" + (c.value < 0 ? "minus" : "") +
         std::to_string(c.value < 0 ? -static_cast<std::int64_t>(c.value) : c.value) +
         (how == path::assignment ? "_by_assignment" : "_through_checked");
}

class AdmittedStore : public testing::TestWithParam<store_param> {};
class RefusedStore : public testing::TestWithParam<store_param> {};

TEST_P(AdmittedStore, KeepsTheValue) {
  const auto& [c, how] = GetParam();
  EXPECT_EQ(c.store(how, c.value), c.value);
}

// A refused store ends the process with a non-zero status after exactly one
// line on standard error naming the value and the bounds.
TEST_P(RefusedStore, EndsTheProcessWithOneLine) {
  const auto& [c, how] = GetParam();
  const std::string line = "^subtype range check failed: " + std::to_string(c.value) +
                           " is outside " + std::to_string(c.first) + " \\.\\. " +
                           std::to_string(c.last) + "\n$";
  EXPECT_DEATH(c.store(how, c.value), line);
}

using negative = subtype<int32_min, -1>;
using natural = subtype<0, int32_max>;
using seven = subtype<7, 7>;

// At and just past each bound, on both sides, including subtypes that reach
// the extremes of the base type.
const store_case admitted[] = {
    make_case<indextype>("indextype", 1),
    make_case<indextype>("indextype", 10),
    make_case<numbertype>("numbertype", 1),
    make_case<numbertype>("numbertype", 100),
    make_case<negative>("negative", int32_min),
    make_case<negative>("negative", -1),
    make_case<natural>("natural", 0),
    make_case<natural>("natural", int32_max),
    make_case<seven>("seven", 7),
    make_case<anyvalue>("anyvalue", int32_min),
    make_case<anyvalue>("anyvalue", int32_max),
};

const store_case refused[] = {
    make_case<indextype>("indextype", 0),
    make_case<indextype>("indextype", 11),
    make_case<indextype>("indextype", int32_min),
    make_case<indextype>("indextype", int32_max),
    make_case<numbertype>("numbertype", 0),
    make_case<numbertype>("numbertype", 101),
    make_case<negative>("negative", 0),
    make_case<negative>("negative", int32_max),
    make_case<natural>("natural", -1),
    make_case<natural>("natural", int32_min),
    make_case<seven>("seven", 6),
    make_case<seven>("seven", 8),
};

const auto both_paths = testing::Values(path::assignment, path::checked);

INSTANTIATE_TEST_SUITE_P(Bounds, AdmittedStore,
                         testing::Combine(testing::ValuesIn(admitted), both_paths), case_name);
INSTANTIATE_TEST_SUITE_P(Bounds, RefusedStore,
                         testing::Combine(testing::ValuesIn(refused), both_paths), case_name);

// Narrowing between the program's own subtypes, the direction that is checked.
TEST(NumberIntoIndex, StoresUpToTheLastIndexAndRefusesPastIt) {
  numbertype number = 10;
  indextype count;
  count = number;
  EXPECT_EQ(count, 10);

  number = 11;
  EXPECT_DEATH(count = number, "^subtype range check failed: 11 is outside 1 \\.\\. 10\n$");
}

// --- Sources of every integer type, checked in their own type ---------------

// What a subtype takes a value from, and what it refuses outright.
static_assert(indextype{10LL} == 10 && indextype{std::uint8_t{3}} == 3 &&
              indextype{static_cast<signed char>(1)} == 1 && numbertype{100ULL} == 100);
static_assert(!std::is_convertible_v<double, indextype> &&
              !std::is_convertible_v<float, indextype>);
static_assert(!std::is_convertible_v<bool, indextype>);
static_assert(!std::is_convertible_v<char, indextype> &&
              !std::is_convertible_v<wchar_t, indextype> &&
              !std::is_convertible_v<char8_t, indextype> &&
              !std::is_convertible_v<char16_t, indextype> &&
              !std::is_convertible_v<char32_t, indextype>);
// Every standard integer type of 8 to 64 bits is an integer, whatever its
// qualifiers; bool, the character types and the floating-point types are
// not numbers.
template <typename... Types>
constexpr bool integers = (subtypes::integer<Types> && ...) && (subtypes::source<Types> && ...) &&
                          (!subtypes::nonnumber<Types> && ...);
template <typename... Types>
constexpr bool nonnumbers = (subtypes::nonnumber<Types> && ...) &&
                            (!subtypes::integer<Types> && ...) && (!subtypes::source<Types> && ...);
// NOLINTBEGIN(google-runtime-int): the standard's own names of its types
static_assert(integers<signed char, short, int, long, long long, unsigned char, unsigned short,
                       unsigned, unsigned long, unsigned long long, const int, volatile long,
                       const volatile unsigned short>);
// NOLINTEND(google-runtime-int)
// NOLINTBEGIN(google-runtime-float): every floating type is refused, the longest too
static_assert(nonnumbers<bool, char, wchar_t, char8_t, char16_t, char32_t, float, double,
                         long double, const bool, volatile char, const volatile double>);
// NOLINTEND(google-runtime-float)
static_assert(subtypes::source<indextype> && !subtypes::integer<indextype> &&
              !subtypes::nonnumber<indextype>);
template <typename T>
concept checkable = requires(T value) {
  indextype::checked(value);
  indextype::trychecked(value);
  indextype::clamped(value);
};
static_assert(checkable<std::int64_t> && checkable<std::size_t> && checkable<std::uint8_t> &&
              checkable<numbertype>);
static_assert(!checkable<double> && !checkable<bool> && !checkable<char> && !checkable<char32_t>);

// An unscoped enumeration is its value, as a plain integer would be.
// NOLINTNEXTLINE(cppcoreguidelines-use-enum-class): unscoped, as the case is
enum : unsigned char { enumerated_ten = 10 };

// The checks are constant expressions, and compare in the source's type.
static_assert(!indextype::contains(std::int64_t{4294967297}) &&
              !indextype::contains(std::uint32_t{4294967295}) && indextype::contains(5ULL));
static_assert(indextype::trychecked(7LL) == indextype{7} &&
              !indextype::trychecked(std::uint64_t{4294967301}));
static_assert(indextype::clamped(std::numeric_limits<std::int64_t>::min()) == 1 &&
              indextype::clamped(std::numeric_limits<std::uint64_t>::max()) == 10);
static_assert(indextype{enumerated_ten} == 10 && indextype::checked(enumerated_ten) == 10);

// One value of one integer type offered to one subtype, through each of the
// three checks: whether it is admitted, what clamped() gives, and the line
// checked() writes when it refuses.
struct source_case {
  const char* name;
  std::string value;  // as the source's type prints it
  bool admitted;
  std::int32_t nearest;  // what clamped() must give
  std::int32_t first;
  std::int32_t last;
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::int32_t (*checked)();
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::optional<std::int32_t> (*trychecked)();
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::int32_t (*clamped)();
};

// A source's value as its type prints it: an enumeration as its underlying
// integer.
template <typename T>
std::string text_of(T value) {
  if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else {
    return std::to_string(value);
  }
}

template <typename Target, auto Value>
source_case offer(const char* name, bool inside, std::int32_t nearest) {
  return {name,
          text_of(Value),
          inside,
          nearest,
          Target::first,
          Target::last,
          [] { return static_cast<std::int32_t>(Target::checked(Value)); },
          []() -> std::optional<std::int32_t> {
            if (const auto stored = Target::trychecked(Value)) {
              return *stored;
            }
            return std::nullopt;
          },
          [] { return static_cast<std::int32_t>(Target::clamped(Value)); }};
}

void PrintTo(const source_case& c, std::ostream* os) {
  *os << c.name << " " << c.value << " into " << c.first << " .. " << c.last;
}

constexpr auto int64_min = std::numeric_limits<std::int64_t>::min();
constexpr auto uint64_max = std::numeric_limits<std::uint64_t>::max();

// Enumerations whose underlying type is wider than the base type: their
// values are checked as that type holds them, never cut to 32 bits first.
// NOLINTBEGIN(cppcoreguidelines-use-enum-class): unscoped, as the cases are
enum : std::int64_t { wide_enumerated = 4294967297, wide_enumerated_ten = 10 };
enum : std::uint64_t { unsigned_wide_enumerated = 4294967301 };
// NOLINTEND(cppcoreguidelines-use-enum-class)

const source_case sources[] = {
    // Values that a cut to 32 bits would have made admitted ones.
    offer<indextype, std::int64_t{4294967297}>("int64_into_indextype", false, 10),
    offer<indextype, std::uint64_t{4294967301}>("uint64_into_indextype", false, 10),
    offer<indextype, wide_enumerated>("int64_enumeration_into_indextype", false, 10),
    offer<indextype, unsigned_wide_enumerated>("uint64_enumeration_into_indextype", false, 10),
    offer<indextype, wide_enumerated_ten>("int64_enumeration_10_into_indextype", true, 10),
    offer<indextype, std::numeric_limits<std::size_t>::max()>("size_t_max_into_indextype", false,
                                                              10),
    offer<indextype, std::uint32_t{4294967295}>("uint32_max_into_indextype", false, 10),
    offer<indextype, uint64_max>("uint64_max_into_indextype", false, 10),
    offer<indextype, int64_min>("int64_min_into_indextype", false, 1),
    // Every width, at and past the bounds.
    offer<indextype, std::int64_t{5}>("int64_5_into_indextype", true, 5),
    offer<indextype, std::uint8_t{10}>("uint8_10_into_indextype", true, 10),
    offer<indextype, std::uint8_t{11}>("uint8_11_into_indextype", false, 10),
    offer<indextype, std::int8_t{-128}>("int8_min_into_indextype", false, 1),
    offer<indextype, std::uint16_t{1}>("uint16_1_into_indextype", true, 1),
    offer<indextype, std::int16_t{0}>("int16_0_into_indextype", false, 1),
    // The base type itself, at and past each bound (clamped() takes a way
    // of its own for it).
    offer<indextype, 0>("int_0_into_indextype", false, 1),
    offer<indextype, 1>("int_1_into_indextype", true, 1),
    offer<indextype, 10>("int_10_into_indextype", true, 10),
    offer<indextype, 11>("int_11_into_indextype", false, 10),
    // Just inside each bound, which clamped() keeps as it is.
    offer<indextype, std::int64_t{9}>("int64_9_into_indextype", true, 9),
    offer<indextype, 2U>("unsigned_2_into_indextype", true, 2),
    offer<numbertype, 100UL>("ulong_100_into_numbertype", true, 100),
    offer<numbertype, 101LL>("longlong_101_into_numbertype", false, 100),
    // At the extremes of the base type, from either side of it.
    offer<anyvalue, std::int64_t{int32_max} + 1>("int64_past_int32_max", false, int32_max),
    offer<anyvalue, std::int64_t{int32_min} - 1>("int64_before_int32_min", false, int32_min),
    offer<anyvalue, std::int64_t{int32_min}>("int64_int32_min", true, int32_min),
    offer<anyvalue, std::uint32_t{2147483648U}>("uint32_past_int32_max", false, int32_max),
    offer<subtype<0, int32_max>, std::int64_t{-1}>("int64_minus1_into_natural", false, 0),
    offer<subtype<0, int32_max>, 0U>("unsigned_0_into_natural", true, 0),
};

class EveryWidth : public testing::TestWithParam<source_case> {};

TEST_P(EveryWidth, CheckedStoresOnlyAnAdmittedValue) {
  const source_case& c = GetParam();
  if (c.admitted) {
    EXPECT_EQ(std::to_string(c.checked()), c.value);
  } else {
    EXPECT_DEATH(c.checked(), "^subtype range check failed: " + c.value + " is outside " +
                                  std::to_string(c.first) + " \\.\\. " + std::to_string(c.last) +
                                  "\n$");
  }
}

TEST_P(EveryWidth, TryCheckedHoldsOnlyAnAdmittedValue) {
  const source_case& c = GetParam();
  std::optional<std::int32_t> expected;
  if (c.admitted) {
    expected = static_cast<std::int32_t>(std::stoll(c.value));
  }
  EXPECT_EQ(c.trychecked(), expected);
}

TEST_P(EveryWidth, ClampedGivesTheNearestAdmittedValue) {
  EXPECT_EQ(GetParam().clamped(), GetParam().nearest);
}

std::string source_name(const testing::TestParamInfo<source_case>& param) {
  return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Sources, EveryWidth, testing::ValuesIn(sources), source_name);

// trychecked() and clamped() never end the process, nor print.
TEST(NonEndingChecks, PrintNothing) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const auto none = indextype::trychecked(std::int64_t{4294967297});
  const indextype nearest = indextype::clamped(-1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(nearest, 1);
}

// --- Text in and out ------------------------------------------------------------

// What from_chars() must do with one text: the error, how much it reads, and
// the value then held (which it must leave alone on an error).
struct text_case {
  const char* text;
  int base;
  std::errc error;
  std::size_t read;
  std::int32_t held;
};

constexpr std::int32_t untouched = 3;

const text_case texts[] = {
    {"7", 10, std::errc{}, 1, 7},
    {"10 and more", 10, std::errc{}, 2, 10},
    {"1", 10, std::errc{}, 1, 1},
    {"a", 16, std::errc{}, 1, 10},
    {"007", 10, std::errc{}, 3, 7},
    // Numbers outside the bounds, of the base type and past it.
    {"0", 10, std::errc::result_out_of_range, 1, untouched},
    {"11", 10, std::errc::result_out_of_range, 2, untouched},
    {"-5", 10, std::errc::result_out_of_range, 2, untouched},
    {"4294967297", 10, std::errc::result_out_of_range, 10, untouched},
    {"-9223372036854775809", 10, std::errc::result_out_of_range, 20, untouched},
    // No number: std::from_chars takes no sign but '-', and no space.
    {"", 10, std::errc::invalid_argument, 0, untouched},
    {"x", 10, std::errc::invalid_argument, 0, untouched},
    {"-", 10, std::errc::invalid_argument, 0, untouched},
    {"+5", 10, std::errc::invalid_argument, 0, untouched},
    {" 5", 10, std::errc::invalid_argument, 0, untouched},
};

class FromChars : public testing::TestWithParam<text_case> {};

TEST_P(FromChars, ReadsAsStdFromCharsAndStoresOnlyAnAdmittedValue) {
  const text_case& c = GetParam();
  const std::string_view text{c.text};
  indextype value = untouched;
  // Found by argument-dependent lookup, as std::from_chars is not.
  const auto [ptr, error] = from_chars(text.data(), text.data() + text.size(), value, c.base);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(static_cast<std::size_t>(ptr - text.data()), c.read);
  EXPECT_EQ(value, c.held);
}

// A text as a test's name: its letters and digits, and a word for each
// other character ("10 and more" is 10_and_more, "-5" minus5, " 5" space5,
// "" empty, "7" number7).
std::string name_of_text(std::string_view text) {
  if (text.empty()) {
    return "empty";
  }
  std::string name;
  for (const char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      name += c;
    } else if (c == '-') {
      name += "minus";
    } else if (c == '+') {
      name += "plus";
    } else if (c == '.') {
      name += "point";
    } else if (c == '\n') {
      name += "newline";
    } else if (c == '\t') {
      name += "tab";
    } else {
      name += name.empty() ? "space" : "_";  // a test's name starts with no underscore
    }
  }
  // A name of digits alone CTest would take for a case's index, and show
  // the case's value in its place.
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    name.insert(0, "number");
  }
  return name;
}

// A text as a failure shows it, quoted, with its control characters escaped.
std::string quoted(std::string_view text) {
  std::ostringstream shown;
  shown << '"';
  for (const char c : text) {
    if (c == '\n') {
      shown << "\\n";
    } else if (c == '\t') {
      shown << "\\t";
    } else {
      shown << c;
    }
  }
  shown << '"';
  return shown.str();
}

std::string_view name_of_error(std::errc error) {
  if (error == std::errc{}) {
    return "no error";
  }
  return error == std::errc::result_out_of_range ? "result_out_of_range" : "invalid_argument";
}

void PrintTo(const text_case& c, std::ostream* os) {
  *os << quoted(c.text) << " in base " << c.base << ": " << name_of_error(c.error) << ", " << c.read
      << " read, " << c.held << " held";
}

std::string text_name(const testing::TestParamInfo<text_case>& param) {
  const text_case& c = param.param;
  std::string name = name_of_text(c.text);
  if (c.base != 10) {
    name.append("_base").append(std::to_string(c.base));
  }
  return name;
}
INSTANTIATE_TEST_SUITE_P(Texts, FromChars, testing::ValuesIn(texts), text_name);

// What `stream >> value` must do with one text, under the stream's flags:
// the stream's state, the value then held (which it must leave alone on a
// failure), and what remains of the text, which is what reading a
// long long from it leaves.
// How the stream reads: its base, and whether it skips white space first.
enum class reading : std::uint8_t { decimal, hexadecimal, octal, any_base, without_skipping };

std::ios_base::fmtflags flags_of(reading how) {
  switch (how) {
    case reading::decimal:
      return std::ios_base::dec | std::ios_base::skipws;
    case reading::hexadecimal:
      return std::ios_base::hex | std::ios_base::skipws;
    case reading::octal:
      return std::ios_base::oct | std::ios_base::skipws;
    case reading::any_base:
      return std::ios_base::skipws;
    case reading::without_skipping:
      return std::ios_base::dec;
  }
  return std::ios_base::dec;
}

struct input_case {
  const char* text;
  reading flags;
  bool failed;
  bool ended;
  std::int32_t held;
  const char* rest;
};

constexpr reading decimal = reading::decimal;

const input_case inputs[] = {
    {"7", decimal, false, true, 7, ""},
    {"10 and more", decimal, false, false, 10, " and more"},
    {"  \n\t3 ", decimal, false, false, 3, " "},
    {"+5", decimal, false, true, 5, ""},
    {"007", decimal, false, true, 7, ""},
    {"7.5", decimal, false, false, 7, ".5"},
    // Bases, as the stream's flags select them.
    {"a", reading::hexadecimal, false, true, 10, ""},
    {"0x0A", reading::hexadecimal, false, true, 10, ""},
    {"12", reading::octal, false, true, 10, ""},
    {"0x9", reading::any_base, false, true, 9, ""},
    // Numbers outside the bounds, each side, of the base type and past it,
    // and past 64 bits: read, and not stored.
    {"0", decimal, true, true, untouched, ""},
    {"11 next", decimal, true, false, untouched, " next"},
    {"-5", decimal, true, true, untouched, ""},
    {"4294967297", decimal, true, true, untouched, ""},
    {"99999999999999999999 next", decimal, true, false, untouched, " next"},
    {"-99999999999999999999", decimal, true, true, untouched, ""},
    // No number.
    {"", decimal, true, true, untouched, ""},
    {"x7", decimal, true, false, untouched, "x7"},
    {"-", decimal, true, true, untouched, ""},
    {" 5", reading::without_skipping, true, false, untouched, " 5"},
};

class StreamInput : public testing::TestWithParam<input_case> {};

TEST_P(StreamInput, ReadsAsALongLongAndStoresOnlyAnAdmittedValue) {
  const input_case& c = GetParam();
  std::istringstream in{c.text};
  in.flags(flags_of(c.flags));
  indextype value = untouched;
  in >> value;
  EXPECT_EQ(value, c.held);
  EXPECT_EQ(in.fail(), c.failed);
  EXPECT_FALSE(in.bad());
  EXPECT_EQ(in.eof(), c.ended);
  in.clear();
  const std::string rest{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
  EXPECT_EQ(rest, c.rest);

  // The standard's extraction of a long long leaves the same.
  std::istringstream twin{c.text};
  twin.flags(flags_of(c.flags));
  long long number = 0;  // NOLINT(google-runtime-int): what the stream reads
  twin >> number;
  EXPECT_EQ(twin.eof(), c.ended);
  twin.clear();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>{twin}, std::istreambuf_iterator<char>{}),
            c.rest);
}

std::string_view name_of_reading(reading how) {
  switch (how) {
    case reading::decimal:
      return "decimal";
    case reading::hexadecimal:
      return "hexadecimal";
    case reading::octal:
      return "octal";
    case reading::any_base:
      return "any_base";
    case reading::without_skipping:
      return "without_skipping";
  }
  return "unknown";
}

void PrintTo(const input_case& c, std::ostream* os) {
  *os << quoted(c.text) << " read " << name_of_reading(c.flags) << ": "
      << (c.failed ? "fails" : "succeeds") << (c.ended ? " at its end" : "") << ", " << c.held
      << " held, " << quoted(c.rest) << " left";
}

std::string input_name(const testing::TestParamInfo<input_case>& param) {
  const input_case& c = param.param;
  std::string name = name_of_text(c.text);
  if (c.flags != decimal) {
    name.append("_").append(name_of_reading(c.flags));
  }
  return name;
}
INSTANTIATE_TEST_SUITE_P(Texts, StreamInput, testing::ValuesIn(inputs), input_name);

// Read in turn, each value stored only if admitted, and a wide character
// stream too.
TEST(StreamInput, ReadsOneValueAfterAnother) {
  std::istringstream in{"3 9 12"};
  indextype first;
  indextype second;
  indextype third = untouched;
  EXPECT_TRUE(in >> first >> second);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 9);
  EXPECT_FALSE(in >> third);
  EXPECT_EQ(third, untouched);

  std::wistringstream wide{L"42"};
  numbertype number;
  EXPECT_TRUE(wide >> number);
  EXPECT_EQ(number, 42);
}

TEST(Printing, WritesTheValue) {
  const numbertype number = 42;
  std::array<char, 8> buffer{};
  const auto written = to_chars(buffer.data(), buffer.data() + buffer.size(), number, 16);
  ASSERT_EQ(written.ec, std::errc{});
  EXPECT_EQ(std::string(buffer.data(), written.ptr), "2a");
  // Too small a buffer fails as std::to_chars does.
  EXPECT_EQ(to_chars(buffer.data(), buffer.data() + 1, number).ec, std::errc::value_too_large);

  std::ostringstream stream;
  stream << number << ' ' << std::hex << indextype{10};
  EXPECT_EQ(stream.str(), "42 a");
}

// Where the standard library has <format>, a subtype formats as its value
// does, under every integer format specification.
TEST(Formatting, AsTheValueUnderEveryIntegerSpecification) {
#ifdef SUBTYPES_FORMAT
  numbertype number = 42;
  std::int32_t plain = number;
  for (const std::string_view spec :
       {"{}", "{:d}", "{:+}", "{: }", "{:#x}", "{:X}", "{:#o}", "{:b}", "{:#B}", "{:>6}", "{:*<6}",
        "{:^7}", "{:06}", "{:c}", "{:L}"}) {
    EXPECT_EQ(std::vformat(spec, std::make_format_args(number)),
              std::vformat(spec, std::make_format_args(plain)))
        << spec;
  }
  EXPECT_EQ(std::format("{:#x} {:>4}", number, indextype{7}), "0x2a    7");
  EXPECT_EQ(std::format(L"{}", number), L"42");
#else
  GTEST_SKIP() << "this standard library has no <format>";
#endif
}

// --- Arithmetic: the base type's, never undefined ------------------------------

namespace arithmetic {

// NOLINTBEGIN(google-runtime-int): the language's own integer types, each

// NOLINTNEXTLINE(performance-enum-size,cppcoreguidelines-use-enum-class): promoted, as any enum
enum unscoped : short { tenth = 10 };

// The type each operator gives is the one the base type's arithmetic gives
// with the same other operand, on either side.
template <typename Other>
constexpr bool gives_the_base_types_type() {
  const indextype s = 3;
  const std::int32_t b = 3;
  const Other o{};  // NOLINT(bugprone-invalid-enum-default-initialization): its type alone
  return std::is_same_v<decltype(s + o), decltype(b + o)> &&
         std::is_same_v<decltype(o + s), decltype(o + b)> &&
         std::is_same_v<decltype(s - o), decltype(b - o)> &&
         std::is_same_v<decltype(s * o), decltype(b * o)> &&
         std::is_same_v<decltype(s / o), decltype(b / o)>;
}
template <typename Other>
constexpr bool remainder_gives_the_base_types_type() {
  const indextype s = 3;
  const std::int32_t b = 3;
  const Other o{};
  return std::is_same_v<decltype(o % s), decltype(o % b)> &&
         std::is_same_v<decltype(s % o), decltype(b % o)>;
}
static_assert(gives_the_base_types_type<std::int32_t>() &&
              gives_the_base_types_type<std::int8_t>() && gives_the_base_types_type<short>() &&
              gives_the_base_types_type<std::uint16_t>() && gives_the_base_types_type<unsigned>() &&
              gives_the_base_types_type<long>() && gives_the_base_types_type<long long>() &&
              gives_the_base_types_type<unsigned long long>() &&
              gives_the_base_types_type<char>() && gives_the_base_types_type<bool>() &&
              gives_the_base_types_type<unscoped>() && gives_the_base_types_type<numbertype>() &&
              gives_the_base_types_type<double>());
static_assert(remainder_gives_the_base_types_type<std::int8_t>() &&
              remainder_gives_the_base_types_type<unsigned>() &&
              remainder_gives_the_base_types_type<long long>() &&
              remainder_gives_the_base_types_type<bool>() &&
              remainder_gives_the_base_types_type<numbertype>());
static_assert(std::is_same_v<decltype(-indextype{}), std::int32_t>);

// Wherever the result exists, the base type's value, in constant
// expressions too.
static_assert(indextype{7} + indextype{3} == 10 && indextype{7} - numbertype{100} == -93 &&
              indextype{7} * 3 == 21 && 100 / indextype{7} == 14 && -100 % indextype{7} == -2 &&
              indextype{7} / -2 == -3 && -indextype{7} == -7 && indextype{7} + tenth == 17);
static_assert(anyvalue{int32_max} + 1LL == 2147483648LL &&
              anyvalue{int32_min} - 1LL == -2147483649LL);
static_assert(anyvalue{int32_min} / 1 == int32_min && anyvalue{int32_min} % 2 == 0 &&
              anyvalue{int32_max} * -1 == -int32_max && anyvalue{int32_min} + int32_max == -1);
// Unsigned arithmetic wraps around, as the language has it.
static_assert(indextype{1} - 2U == 4294967295U && anyvalue{-1} * 1ULL == ~0ULL);

// NOLINTEND(google-runtime-int)

}  // namespace arithmetic

// Arithmetic with no result ends the process after one line on standard
// error, at every optimisation level (the compiler may not assume it away).
struct failing_arithmetic {
  const char* name;
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::int64_t (*calculate)(std::int32_t runtime);  // given 1
  const char* line;
};

// Each operand made from `runtime`, so that nothing is known at compile time.
template <typename T>
T operand_of(std::int32_t runtime, std::int64_t value) {
  return T::checked(value + runtime - 1);
}

const failing_arithmetic failing[] = {
    {"sum_of_two_subtypes",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<subtype<0, int32_max>>(r, int32_max) +
              operand_of<subtype<0, int32_max>>(r, int32_max);
     },
     R"(2147483647 \+ 2147483647 is outside -2147483648 \.\. 2147483647)"},
    {"subtype_plus_int",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<subtype<0, int32_max>>(r, int32_max) + r;
     },
     R"(2147483647 \+ 1 is outside -2147483648 \.\. 2147483647)"},
    {"int_minus_subtype",
     [](std::int32_t r) -> std::int64_t { return (r - 1) - operand_of<anyvalue>(r, int32_min); },
     R"(0 - -2147483648 is outside -2147483648 \.\. 2147483647)"},
    {"difference_of_two_subtypes",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<subtype<0, 10>>(r, 5) - operand_of<anyvalue>(r, int32_min);
     },
     R"(5 - -2147483648 is outside -2147483648 \.\. 2147483647)"},
    {"product",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<numbertype>(r, 100) * (int32_max / 50 * r);
     },
     R"(100 \* 42949672 is outside -2147483648 \.\. 2147483647)"},
    {"long_long_product",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<indextype>(r, 2) * (std::numeric_limits<std::int64_t>::max() / r);
     },
     R"(2 \* 9223372036854775807 is outside -9223372036854775808 \.\. 9223372036854775807)"},
    {"negation", [](std::int32_t r) -> std::int64_t { return -operand_of<anyvalue>(r, int32_min); },
     R"(-\(-2147483648\) is outside -2147483648 \.\. 2147483647)"},
    {"quotient_by_minus_one",
     [](std::int32_t r) -> std::int64_t { return operand_of<anyvalue>(r, int32_min) / -r; },
     R"(-2147483648 / -1 is outside -2147483648 \.\. 2147483647)"},
    {"remainder_by_minus_one",
     [](std::int32_t r) -> std::int64_t { return operand_of<anyvalue>(r, int32_min) % -r; },
     R"(-2147483648 % -1 is outside -2147483648 \.\. 2147483647)"},
    {"quotient_by_zero",
     [](std::int32_t r) -> std::int64_t { return operand_of<indextype>(r, 7) / (r - 1); },
     "7 / 0 divides by zero"},
    {"remainder_by_a_subtype_holding_zero",
     [](std::int32_t r) -> std::int64_t { return r % operand_of<subtype<0, 5>>(r, 0); },
     "1 % 0 divides by zero"},
    {"unsigned_quotient_by_zero",
     [](std::int32_t r) -> std::int64_t {
       return operand_of<indextype>(r, 7) / (1U - static_cast<unsigned>(r));
     },
     "7 / 0 divides by zero"},
};

void PrintTo(const failing_arithmetic& c, std::ostream* os) {
  *os << c.name << ", its line matching \"subtype arithmetic failed: " << c.line << "\"";
}

class FailingArithmetic : public testing::TestWithParam<failing_arithmetic> {};

TEST_P(FailingArithmetic, EndsTheProcessWithOneLine) {
  EXPECT_DEATH(static_cast<void>(GetParam().calculate(1)),
               std::string{"^subtype arithmetic failed: "} + GetParam().line + "\n$");
}

std::string arithmetic_name(const testing::TestParamInfo<failing_arithmetic>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, FailingArithmetic, testing::ValuesIn(failing),
                         arithmetic_name);

// Just inside the base type, the same arithmetic keeps the base type's value.
TEST(Arithmetic, GivesTheBaseTypesValueUpToItsLimits) {
  const std::int32_t r = 1;
  EXPECT_EQ((operand_of<subtype<0, int32_max>>(r, int32_max - 1) + r), int32_max);
  EXPECT_EQ((r - 1) - operand_of<anyvalue>(r, -int32_max), int32_max);
  EXPECT_EQ(-operand_of<anyvalue>(r, -int32_max), int32_max);
  EXPECT_EQ(operand_of<anyvalue>(r, int32_min) / r, int32_min);
  EXPECT_EQ(operand_of<anyvalue>(r, int32_min + 1) / -r, int32_max);
  EXPECT_EQ(operand_of<numbertype>(r, 100) * (int32_max / 100 * r), int32_max / 100 * 100);
  EXPECT_EQ(operand_of<indextype>(r, 7) % (r + 1), 1);
}

// --- Every admitted value, as a range ----------------------------------------------

template <typename T>
constexpr std::int64_t sum_of_range() {
  std::int64_t sum = 0;
  for (const T value : T::range()) {
    // cppcheck-suppress useStlAlgorithm ; the range-for loop is what is tested
    sum += value;
  }
  return sum;
}

template <typename T>
struct ranges_over_every_value {
  using values = decltype(T::range());
  static_assert(std::ranges::random_access_range<values> && std::ranges::sized_range<values> &&
                std::ranges::common_range<values>);
  static_assert(std::random_access_iterator<std::ranges::iterator_t<values>>);
  static_assert(std::is_same_v<std::ranges::range_value_t<values>, T> &&
                std::is_same_v<std::ranges::range_reference_t<values>, T>);
  static constexpr std::int64_t count = std::int64_t{T::last} - T::first + 1;
  static_assert(std::ranges::size(T::range()) == static_cast<std::uint64_t>(count) &&
                T::range().end() - T::range().begin() == count && !T::range().empty());
  static_assert(*T::range().begin() == T::first && *(T::range().end() - 1) == T::last &&
                T::range().begin()[count - 1] == T::last &&
                *std::ranges::prev(T::range().end()) == T::last);
};

template struct ranges_over_every_value<indextype>;
template struct ranges_over_every_value<numbertype>;
template struct ranges_over_every_value<anyvalue>;
template struct ranges_over_every_value<subtype<7, 7>>;
template struct ranges_over_every_value<subtype<int32_max - 2, int32_max>>;
template struct ranges_over_every_value<subtype<int32_min, int32_min + 2>>;

static_assert(sum_of_range<indextype>() == 55 && sum_of_range<subtype<7, 7>>() == 7 &&
              sum_of_range<subtype<int32_max - 2, int32_max>>() ==
                  (3 * std::int64_t{int32_max}) - 3);
static_assert(std::ranges::size(anyvalue::range()) == 4294967296U);

TEST(Range, GivesEveryAdmittedValueInOrder) {
  std::vector<std::int32_t> seen;
  for (const indextype value : indextype::range()) {
    // cppcheck-suppress useStlAlgorithm ; the range-for loop is what is tested
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  std::vector<std::int32_t> backwards;
  for (auto at = indextype::range().end(); at != indextype::range().begin();) {
    backwards.push_back(*--at);
  }
  EXPECT_EQ(backwards, (std::vector<std::int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(std::ranges::count_if(numbertype::range(), [](numbertype n) { return n % 10 == 0; }),
            10);
  EXPECT_EQ(std::ranges::max(subtype<-3, 2>::range()), 2);

  // Beside plain integers, as the plain integers themselves.
  const std::vector<indextype> held{3, 7, 9};
  EXPECT_EQ(std::ranges::find(held, 7) - held.begin(), 1);
  EXPECT_TRUE(std::ranges::equal(indextype::range(),
                                 std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(std::ranges::count(numbertype::range(), 50), 1);
}

// A random-access view, and a borrowed range: what an algorithm returns
// into it stays valid after the range it was given is gone.
static_assert(std::ranges::view<indextype::values> &&
              std::ranges::borrowed_range<indextype::values>);
static_assert(indextype::range()[0] == 1 && indextype::range()[9] == 10 &&
              numbertype::range().front() == 1 && numbertype::range().back() == 100);
static_assert(*std::ranges::find(indextype::range(), indextype{7}) == 7);
static_assert(subtype<-2147483647 - 1, 2147483647>::range().back() == 2147483647);

// An element past the range, as an index or a step, is never a subtype
// outside its bounds: it ends the process, as a refused store does.
TEST(Range, NeverGivesAValueOutsideTheBounds) {
  const std::int64_t twenty = 20;
  const std::int64_t one = 1;
  const char* const past = "^subtype range check failed: ";
  EXPECT_DEATH(static_cast<void>(indextype::range()[twenty]),
               std::string{past} + "21 is outside 1 \\.\\. 10\n$");
  EXPECT_DEATH(static_cast<void>(indextype::range().begin()[-one]),
               std::string{past} + "0 is outside 1 \\.\\. 10\n$");
  EXPECT_DEATH(static_cast<void>(*(indextype::range().begin() - one)),
               std::string{past} + "0 is outside 1 \\.\\. 10\n$");
  EXPECT_DEATH(static_cast<void>(*indextype::range().end()),
               std::string{past} + "11 is outside 1 \\.\\. 10\n$");
  EXPECT_DEATH(static_cast<void>(*subtype<int32_max - 1, int32_max>::range().end()),
               std::string{past} + "2147483648 is outside 2147483646 \\.\\. 2147483647\n$");
}

// Clang before 16 cannot compile libstdc++ 12's views at all.
#if !defined(__clang__) || __clang_major__ >= 16 || !defined(__GLIBCXX__)
TEST(Range, ComposesWithTheStandardViews) {
  std::vector<std::int32_t> seen;
  for (const indextype value : indextype::range() | std::views::reverse | std::views::take(3)) {
    // cppcheck-suppress useStlAlgorithm ; the range-for loop over the view is what is tested
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 9, 8}));
  auto even = numbertype::range() | std::views::filter([](numbertype n) { return n % 2 == 0; });
  EXPECT_EQ(std::ranges::distance(even), 50);
}
#endif

// --- Made without a value ---------------------------------------------------------

// What the standard containers make without a value is the first bound too,
// and so is what a wider subtype then takes from it.
TEST(MadeWithoutAValue, ContainersHoldTheFirstBound) {
  const std::vector<indextype> made(3);
  EXPECT_EQ(made, (std::vector<indextype>{indextype{1}, indextype{1}, indextype{1}}));

  std::vector<subtype<-5, -1>> resized;
  resized.resize(2);
  EXPECT_EQ(resized.back(), -5);

  std::map<std::string, indextype> counts;
  EXPECT_EQ(counts["absent"], 1);
  const numbertype number = counts["absent"];
  EXPECT_EQ(number, 1);

  const std::array<numbertype, 2> values{};
  EXPECT_EQ(values[1], 1);
}

// --- One answer in every unit ------------------------------------------------------

// A unit that includes the library's other headers (this one) and a unit
// that includes the standard's headers first and subtype.hpp alone ask the
// standard's templates of a subtype the same, and get the same answer.
TEST(EveryUnit, GetsTheSameAnswerFromTheStandardsTemplates) {
  EXPECT_EQ(greatest_numbertype_here(), std::numeric_limits<numbertype>::max());
  EXPECT_EQ(greatest_numbertype_here(), 100);
  EXPECT_EQ(range_is_a_view_here(), std::ranges::view<indextype::values>);
  EXPECT_TRUE(range_is_a_view_here());
#ifdef SUBTYPES_FORMAT
  EXPECT_EQ(formatted_here(indextype{7}), std::format("{:>3}", indextype{7}));
  EXPECT_EQ(formatted_here(indextype{7}), "  7");
#endif
}

// --- Hashing ---------------------------------------------------------------------

TEST(Hashing, EqualValuesHashEquallyAndKeyUnorderedContainers) {
  EXPECT_EQ(std::hash<indextype>{}(indextype{7}), std::hash<indextype>{}(indextype::checked(7)));
  EXPECT_EQ(std::hash<indextype>{}(indextype{7}), std::hash<std::int32_t>{}(7));

  const std::unordered_set<indextype> seen{indextype{1}, indextype{2}, indextype{1}};
  EXPECT_EQ(seen.size(), 2U);
  EXPECT_TRUE(seen.contains(indextype::checked(2)));
  std::unordered_map<numbertype, int> counts;
  ++counts[numbertype{50}];
  ++counts[numbertype::checked(std::int64_t{50})];
  EXPECT_EQ(counts.at(numbertype{50}), 2);
}

}  // namespace
