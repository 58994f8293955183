// Properties of the subtype template and of the program's two subtypes.
#include <subtypes/subtype.hpp>

#include "program.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>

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
  static_assert(std::is_trivially_default_constructible_v<T>);  // no initial value
  static_assert(std::is_standard_layout_v<T>);
};

template struct stored_as_base<indextype>;
template struct stored_as_base<numbertype>;
template struct stored_as_base<anyvalue>;
template struct stored_as_base<subtype<7, 7>>;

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

// --- Assignment semantics, proved at compile time ---------------------------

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

}  // namespace
