// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// subtypes::array: an array indexed by a subtype, as a container.
#include <subtypes/array.hpp>
#include <subtypes/subtype.hpp>

#include "program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using subtypes::subtype;
using levels = subtypes::array<std::int32_t, indextype>;
// A range that does not start at 0 or 1, across 0.
using around_zero = subtype<-2, 2>;

// --- What it is ------------------------------------------------------------

// Exactly its elements, an aggregate, and trivially copyable where its
// element type is; a contiguous range of them.
static_assert(sizeof(levels) == 10 * sizeof(std::int32_t) &&
              alignof(levels) == alignof(std::int32_t));
static_assert(std::is_aggregate_v<levels> && std::is_trivially_copyable_v<levels> &&
              std::is_standard_layout_v<levels>);
static_assert(!std::is_trivially_copyable_v<subtypes::array<std::string, indextype>>);
static_assert(std::ranges::contiguous_range<levels> && std::ranges::sized_range<levels>);
static_assert(levels::size() == 10 && !levels::empty() &&
              subtypes::array<char, numbertype>::size() == 100);
static_assert(std::tuple_size_v<levels> == 10 &&
              std::is_same_v<std::tuple_element_t<9, levels>, std::int32_t>);

// Value-initialized, it holds zeros; given some values, those first and
// zeros after; everything in a constant expression too.
constexpr levels zeros{};
static_assert(std::ranges::all_of(zeros, [](std::int32_t element) { return element == 0; }));
constexpr levels first_three{1, 2, 3};
static_assert(first_three[1] == 1 && first_three[3] == 3 && first_three[4] == 0 &&
              first_three.back() == 0);

// Indexed by each value of the subtype, from the first bound, with nothing
// left over or out of place.
constexpr subtypes::array<std::int32_t, around_zero> by_value() {
  subtypes::array<std::int32_t, around_zero> values{};
  for (const around_zero index : around_zero::range()) {
    values[index] = index * 10;
  }
  return values;
}
static_assert(by_value().front() == -20 && by_value().back() == 20 && by_value()[0] == 0 &&
              by_value().elements[1] == -10);

// --- Indexing --------------------------------------------------------------

TEST(Indexing, EveryIndexReachesItsOwnElementFromTheFirstBound) {
  subtypes::array<std::int32_t, around_zero> values{};
  for (const around_zero index : around_zero::range()) {
    values[index] = index;
  }
  EXPECT_EQ(std::vector<std::int32_t>(values.begin(), values.end()),
            (std::vector<std::int32_t>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(&values[-2], values.data());
  EXPECT_EQ(&values[2], values.data() + 4);
  EXPECT_EQ(&values.front(), &values[-2]);
  EXPECT_EQ(&values.back(), &values[2]);

  // A subtype whose range lies inside the index's indexes the same elements.
  const subtype<0, 1> inner = 1;
  EXPECT_EQ(&values[inner], &values[1]);
  const auto& constant = values;
  EXPECT_EQ(constant[inner], 1);
  EXPECT_EQ(constant[around_zero::checked(-1)], -1);
}

TEST(Indexing, FarFromZero) {
  subtypes::array<std::string, subtype<1000000, 1000002>> names{"a", "b", "c"};
  EXPECT_EQ(names[1000000], "a");
  EXPECT_EQ(names[1000002], "c");
  EXPECT_EQ(names.size(), 3U);
}

// --- Each element with its index -------------------------------------------------

TEST(Indexed, GivesEachIndexAsTheSubtypeWithItsElement) {
  subtypes::array<std::int32_t, around_zero> values{5, 6, 7, 8, 9};
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  for (auto [index, element] : values.indexed()) {
    static_assert(std::is_same_v<decltype(index), around_zero>);
    seen.emplace_back(index, element);
    element *= 2;  // the element itself
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                      {-2, 5}, {-1, 6}, {0, 7}, {1, 8}, {2, 9}}));
  EXPECT_EQ(values[2], 18);

  const auto& constant = values;
  for (auto [index, element] : constant.indexed()) {
    static_assert(std::is_same_v<decltype(element), const std::int32_t&>);
    EXPECT_EQ(element, 2 * (index + 7));
  }
  static_assert(std::ranges::forward_range<decltype(values.indexed())>);
  EXPECT_EQ(std::ranges::distance(values.indexed()), 5);
}

// A wider subtype in braces is a store into the index, checked as any
// other: it indexes the array inside the index's bounds, and ends the
// process outside them.
TEST(Indexing, BracedWiderSubtypeIsACheckedStore) {
  subtypes::array<std::int32_t, around_zero> values{5, 6, 7, 8, 9};
  subtypes::subtype<-10, 10> wide = 2;
  EXPECT_EQ(values[{wide}], 9);
  wide = 3;
  EXPECT_DEATH(static_cast<void>(values[{wide}]),
               "^subtype range check failed: 3 is outside -2 \\.\\. 2\n$");
}

// indexed() gives no index outside the array: its end holds none, and
// reading it there ends the process, as a refused store does.
TEST(Indexed, EndHoldsNoIndex) {
  subtypes::array<std::int32_t, around_zero> values{};
  EXPECT_DEATH(static_cast<void>((*values.indexed().end()).index),
               "^subtype range check failed: 3 is outside -2 \\.\\. 2\n$");
}

// --- As std::array ---------------------------------------------------------------

TEST(AsStdArray, ComparesFillsSwapsAndBinds) {
  levels low{1, 2};
  levels high{1, 3};
  EXPECT_TRUE(low == low);
  EXPECT_FALSE(low == high);
  EXPECT_TRUE(low < high);
  EXPECT_EQ(low <=> high, std::strong_ordering::less);
  // The first elements that differ order the arrays, whatever follows them,
  // and so does the last one alone.
  EXPECT_EQ((levels{2} <=> levels{1, 9, 9}), std::strong_ordering::greater);
  levels last_differs{};
  last_differs.back() = 1;
  EXPECT_EQ(levels{} <=> last_differs, std::strong_ordering::less);
  EXPECT_FALSE(levels{} == last_differs);

  low.fill(4);
  EXPECT_TRUE(std::ranges::all_of(low, [](std::int32_t element) { return element == 4; }));
  swap(low, high);
  EXPECT_EQ(low[2], 3);
  EXPECT_EQ(high[10], 4);

  auto [one, two, three, four, five, six, seven, eight, nine, ten] = first_three;
  EXPECT_EQ(one + two + three, 6);
  EXPECT_EQ(four + five + six + seven + eight + nine + ten, 0);
  EXPECT_EQ(subtypes::get<2>(first_three), 3);
  EXPECT_EQ(std::get<0>(std::tuple{subtypes::get<0>(levels{9})}), 9);
}

}  // namespace
