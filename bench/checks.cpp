// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// What each check costs at run time, beside the same loop written by hand
// with ints: google-benchmark pairs, each named <check>/subtype and
// <check>/hand, over the same inputs (4096 values, or their decimal texts,
// of which about one in six lies outside 1 .. 100), and one pair of two
// identical hand-written loops (aa/first, aa/second) whose ratio says how
// far two runs of the same code differ on this machine. bench/run.sh runs
// it pinned to one processor, interleaved, and prints each pair's ratio.
// Figures only: nothing here passes or fails.
#include <subtypes/array.hpp>
#include <subtypes/subtype.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// Where Boost's headers are installed, SafeNumerics' range too, for its
// checked store beside the subtype's.
#if __has_include(<boost/safe_numerics/safe_integer_range.hpp>)
#include <boost/safe_numerics/safe_integer_range.hpp>
#define SUBTYPES_BENCH_SAFE_NUMERICS 1  // NOLINT(cppcoreguidelines-macro-usage): for #ifdef
#endif

namespace {

using number = subtypes::subtype<1, 100>;
constexpr std::size_t count = 4096;

// The inputs, the same for every benchmark: values in -10 .. 110.
const std::vector<std::int32_t>& values() {
  static const std::vector<std::int32_t> made = [] {
    std::mt19937 generator{2027};  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same inputs every run
    std::uniform_int_distribution<std::int32_t> draw{-10, 110};
    std::vector<std::int32_t> drawn(count);
    // NOLINTNEXTLINE(modernize-use-ranges): Clang 13 to 15 cannot compile libstdc++'s ranges
    std::generate(drawn.begin(), drawn.end(), [&] { return draw(generator); });
    return drawn;
  }();
  return made;
}

// Those the subtype admits, for the checks that end the process otherwise.
const std::vector<std::int32_t>& admitted() {
  static const std::vector<std::int32_t> made = [] {
    std::vector<std::int32_t> kept(count);
    std::ranges::transform(values(), kept.begin(),
                           [](std::int32_t value) { return std::clamp(value, 1, 100); });
    return kept;
  }();
  return made;
}

const std::string& texts() {
  static const std::string made = [] {
    std::string joined;
    for (const std::int32_t value : values()) {
      joined += std::to_string(value);
      joined += ' ';
    }
    return joined;
  }();
  return made;
}

void checked_subtype(benchmark::State& state) {
  const std::vector<std::int32_t>& in = admitted();
  std::vector<number> out(count);
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = number::checked(in[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void checked_hand(benchmark::State& state) {
  const std::vector<std::int32_t>& in = admitted();
  std::vector<std::int32_t> out(count);
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t value = in[i];
      if (value < 1 || value > 100) {
        std::abort();
      }
      out[i] = value;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

#ifdef SUBTYPES_BENCH_SAFE_NUMERICS
void checked_safe_numerics(benchmark::State& state) {
  using safe = boost::safe_numerics::safe_signed_range<1, 100>;
  const std::vector<std::int32_t>& in = admitted();
  std::vector<safe> out(count, safe{1});
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = in[i];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
#endif

void trychecked_subtype(benchmark::State& state) {
  const std::vector<std::int32_t>& in = values();
  while (state.KeepRunning()) {
    std::int32_t sum = 0;
    for (const std::int32_t value : in) {
      if (const std::optional<number> stored = number::trychecked(value)) {
        // cppcheck-suppress useStlAlgorithm ; the loop is what is measured
        sum += *stored;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
// The same through contains() and checked(), which the compiler sees
// through, where std::optional's flag and payload are carried.
void contains_subtype(benchmark::State& state) {
  const std::vector<std::int32_t>& in = values();
  while (state.KeepRunning()) {
    std::int32_t sum = 0;
    for (const std::int32_t value : in) {
      if (number::contains(value)) {
        // cppcheck-suppress useStlAlgorithm ; the loop is what is measured
        sum += number::checked(value);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
void trychecked_hand(benchmark::State& state) {
  const std::vector<std::int32_t>& in = values();
  while (state.KeepRunning()) {
    std::int32_t sum = 0;
    for (const std::int32_t value : in) {
      if (value >= 1 && value <= 100) {
        // cppcheck-suppress useStlAlgorithm ; the loop as written by hand
        sum += value;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

void clamped_subtype(benchmark::State& state) {
  const std::vector<std::int32_t>& in = values();
  std::vector<number> out(count);
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = number::clamped(in[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void clamped_hand(benchmark::State& state) {
  const std::vector<std::int32_t>& in = values();
  std::vector<std::int32_t> out(count);
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t value = in[i];
      // NOLINTNEXTLINE(readability-avoid-nested-conditional-operator): the clamp as written by hand
      out[i] = value < 1 ? 1 : (value > 100 ? 100 : value);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void from_chars_subtype(benchmark::State& state) {
  const std::string& text = texts();
  while (state.KeepRunning()) {
    std::int32_t sum = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
      number value;
      const auto [past, error] = from_chars(at, end, value);
      if (error == std::errc{}) {
        sum += value;
      }
      at = past + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void from_chars_hand(benchmark::State& state) {
  const std::string& text = texts();
  while (state.KeepRunning()) {
    std::int32_t sum = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
      std::int32_t value = 0;
      const auto [past, error] = std::from_chars(at, end, value);
      if (error == std::errc{} && value >= 1 && value <= 100) {
        sum += value;
      }
      at = past + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// NOLINTBEGIN(google-runtime-int): what the stream reads
void stream_subtype(benchmark::State& state) {
  while (state.KeepRunning()) {
    std::istringstream in{texts()};
    std::int32_t sum = 0;
    number value;
    while (!in.eof()) {
      if (in >> value) {
        sum += value;
      } else if (!in.eof()) {
        in.clear();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
void stream_hand(benchmark::State& state) {
  while (state.KeepRunning()) {
    std::istringstream in{texts()};
    std::int32_t sum = 0;
    long long value = 0;
    while (!in.eof()) {
      // A number outside the bounds is passed over, as the subtype's
      // extraction fails the stream on it and the loop above then clears it.
      if (in >> value && 1 <= value && value <= 100) {
        sum += static_cast<std::int32_t>(value);
      } else if (!in.eof()) {
        in.clear();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
// NOLINTEND(google-runtime-int)

void index_subtype(benchmark::State& state) {
  subtypes::array<std::int32_t, number> table{};
  std::vector<number> at(count);
  for (std::size_t i = 0; i < count; ++i) {
    at[i] = number::checked(admitted()[i]);
  }
  while (state.KeepRunning()) {
    for (const number i : at) {
      table[i] += 1;
    }
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}
void index_hand(benchmark::State& state) {
  std::array<std::int32_t, 100> table{};
  // Its own copy of the indexes, as the subtype's loop has.
  const std::vector<std::int32_t> at(admitted().begin(), admitted().end());
  while (state.KeepRunning()) {
    // The offset from the first bound, in unsigned 32 bits as the array
    // takes it.
    for (const std::int32_t i : at) {
      table[static_cast<std::size_t>(static_cast<std::uint32_t>(i) - 1U)] += 1;
    }
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}

void range_subtype(benchmark::State& state) {
  const auto scale = static_cast<std::int32_t>(state.range(0));
  std::vector<std::int32_t> out(100);
  while (state.KeepRunning()) {
    for (const number value : number::range()) {
      out[static_cast<std::size_t>(std::int32_t{value} - 1)] = std::int32_t{value} * scale;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void range_hand(benchmark::State& state) {
  const auto scale = static_cast<std::int32_t>(state.range(0));
  std::vector<std::int32_t> out(100);
  while (state.KeepRunning()) {
    for (std::int32_t value = 1; value <= 100; ++value) {
      out[static_cast<std::size_t>(value - 1)] = value * scale;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The control: the same hand-written loop twice.
void aa_first(benchmark::State& state) { trychecked_hand(state); }
void aa_second(benchmark::State& state) { trychecked_hand(state); }

}  // namespace

// The library's BENCHMARK macros name each registration with __COUNTER__,
// which Clang 22 takes for a C2y extension.
#ifdef __clang__
#if __has_warning("-Wc2y-extensions")
#pragma clang diagnostic ignored "-Wc2y-extensions"
#endif
#endif
BENCHMARK(checked_subtype)->Name("checked/subtype");
BENCHMARK(checked_hand)->Name("checked/hand");
#ifdef SUBTYPES_BENCH_SAFE_NUMERICS
BENCHMARK(checked_safe_numerics)->Name("checked/SafeNumerics");
#endif
BENCHMARK(trychecked_subtype)->Name("trychecked/subtype");
BENCHMARK(trychecked_hand)->Name("trychecked/hand");
BENCHMARK(contains_subtype)->Name("trychecked/contains() and checked()");
BENCHMARK(clamped_subtype)->Name("clamped/subtype");
BENCHMARK(clamped_hand)->Name("clamped/hand");
BENCHMARK(from_chars_subtype)->Name("from_chars/subtype");
BENCHMARK(from_chars_hand)->Name("from_chars/hand");
BENCHMARK(stream_subtype)->Name("operator>>/subtype");
BENCHMARK(stream_hand)->Name("operator>>/hand");
BENCHMARK(index_subtype)->Name("array index/subtype");
BENCHMARK(index_hand)->Name("array index/hand");
BENCHMARK(range_subtype)->Name("range()/subtype")->Arg(3);
BENCHMARK(range_hand)->Name("range()/hand")->Arg(3);
BENCHMARK(aa_first)->Name("aa/first");
BENCHMARK(aa_second)->Name("aa/second");

BENCHMARK_MAIN();
