// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// subtypes::subtype<First, Last>: a range-bounded subtype of the 32-bit
// signed integer. Header-only, C++20; include it as <subtypes/subtype.hpp>
// (and <subtypes/array.hpp> for an array indexed by a subtype,
// <subtypes/format.hpp> for std::format and std::print,
// <subtypes/ranges.hpp> for range() as a view; std::numeric_limits is
// declared here, and <subtypes/limits.hpp> includes just this header).
//
// What a subtype admits, how each kind of store is checked or refused, and
// what its arithmetic, text, streams and hashing give, are REFERENCE.md's,
// a name a section (README.md, "What the library does", introduces them);
// the comments here say how the code does it, and why where a compiler
// asks for it. In short: an object is stored exactly as std::int32_t, the
// bounds being template arguments; a constant is checked at compile time, a
// narrower subtype stored unchecked, a disjoint one refused, and a value
// known only at run time stored through checked(), trychecked() or
// clamped().
//
// Clang before release 16 cannot compile consteval constructors in ordinary
// code (two temporaries in one expression crash it), Clang 16 compiles a
// call to one in a default member initializer or a default argument
// without evaluating it there (a constant outside the bounds then ends the
// process at run time, and a value known only at run time is stored
// unchecked), and Clang 17 to 19 compile a call to one that a standard
// template makes (std::optional, std::make_optional, std::variant) as an
// ordinary call, even with a value known only at run time, leaving its
// check to run time. So on Clang 13 to 19 the constant constructor is
// constexpr and Clang's diagnose_if attribute refuses, at compile time, a
// constant outside the bounds and a value that is not a constant, through
// such templates too (a constant that fits then takes a subtype,
// `std::optional<subtype> o = subtype{5};`, which every compiler takes, as
// with GCC before 14, which refuses `std::optional<subtype> o = 5;` too).
// What differs there: the type traits answer for a value known only at run
// time, so std::is_convertible_v<int, subtype> and std::convertible_to are
// false (a constant still converts); a consteval function cannot pass its
// own parameter on as a constant; and the diagnostic of a constant outside
// the bounds shows the value on the line it quotes.
//
// GCC 14 and later compile a store through a standard template (immediate
// escalation) that fails only at link or load, unless the program takes
// the switch subtypes::compile_time_refusals: README.md, "Where compilers
// differ".
//
// GCC 13 crashes (an internal compiler error) on a value known only at run
// time in an aggregate's default member initializer: that store does not
// compile either, but the compiler does not say why.
//
// The interface unit of the module subtypes (module/subtypes.cppm) takes
// each header in two parts: with SUBTYPES_STANDARD_HEADERS_ONLY defined, a
// header includes only the standard headers it needs (for the unit's
// global module fragment), and with SUBTYPES_OWN_DECLARATIONS_ONLY, only
// its own declarations (for the module's purview).
#ifndef SUBTYPES_SUBTYPE_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <charconv>
#include <cinttypes>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <type_traits>
#ifdef _WIN32
#include <cstdlib>  // std::_Exit, which ends a refused process there
#endif
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_SUBTYPE_HPP

#if defined(__clang__) && __clang_major__ < 20
#define SUBTYPES_CONSTANT_BY_ATTRIBUTE 1  // NOLINT(cppcoreguidelines-macro-usage): for #ifdef
#endif

namespace subtypes {

template <std::int32_t First, std::int32_t Last>
class subtype;

template <typename S>
class optional;

namespace detail {

// What subtype<First, Last>::range() gives (subtype::values).
template <std::int32_t First, std::int32_t Last>
class values_of;

// The library's own tests of a type, in place of the standard's traits
// (std::is_same, std::remove_cv, std::is_integral, std::is_signed): a file
// that imports the module instantiates these without loading the module's
// many instantiations of the standard's, which <format> makes by the
// thousand, and which an import otherwise reads in for each trait it uses.
template <typename T, typename U>
inline constexpr bool same = false;
template <typename T>
inline constexpr bool same<T, T> = true;

template <typename T>
struct unqualified {
  using type = T;
};
template <typename T>
struct unqualified<const T> {
  using type = T;
};
template <typename T>
struct unqualified<volatile T> {
  using type = T;
};
template <typename T>
struct unqualified<const volatile T> {
  using type = T;
};

// Whether T, without const or volatile, is one of Types.
template <typename T, typename... Types>
inline constexpr bool one_of = (same<typename unqualified<T>::type, Types> || ...);

template <typename T>
inline constexpr bool is_character = one_of<T, char, wchar_t, char8_t, char16_t, char32_t>;

template <typename T>
inline constexpr bool is_subtype = false;
template <std::int32_t First, std::int32_t Last>
inline constexpr bool is_subtype<subtype<First, Last>> = true;

// A standard integer type of 8 to 64 bits that holds numbers: not bool, not a
// character type. (The standard's integral types are these, bool, the
// character types, and integers wider than 64 bits.)
// NOLINTBEGIN(google-runtime-int): the standard's own names of its types
// One specialization each, so that asking it of any other type (a subtype,
// say) instantiates nothing more.
template <typename T>
inline constexpr bool is_standard_integer = false;
template <>
inline constexpr bool is_standard_integer<signed char> = true;
template <>
inline constexpr bool is_standard_integer<short> = true;
template <>
inline constexpr bool is_standard_integer<int> = true;
template <>
inline constexpr bool is_standard_integer<long> = true;
template <>
inline constexpr bool is_standard_integer<long long> = true;
template <>
inline constexpr bool is_standard_integer<unsigned char> = true;
template <>
inline constexpr bool is_standard_integer<unsigned short> = true;
template <>
inline constexpr bool is_standard_integer<unsigned> = true;
template <>
inline constexpr bool is_standard_integer<unsigned long> = true;
template <>
inline constexpr bool is_standard_integer<unsigned long long> = true;
template <typename T>
inline constexpr bool is_integer =
    is_standard_integer<typename unqualified<T>::type> && sizeof(T) <= sizeof(std::uint64_t);
// NOLINTEND(google-runtime-int)

// Whether an integer type holds negative values.
template <typename T>
inline constexpr bool is_signed_integer = static_cast<T>(-1) < static_cast<T>(0);

template <typename T, bool = std::is_enum_v<T>>
inline constexpr bool is_integer_enumeration = false;
template <typename T>
inline constexpr bool is_integer_enumeration<T, true> =
    std::is_convertible_v<T, std::underlying_type_t<T>> && is_integer<std::underlying_type_t<T>>;

// An integer or a subtype is a source without a look at enumerations.
template <typename T, bool = is_integer<T> || is_subtype<T>>
inline constexpr bool is_source = true;
template <typename T>
inline constexpr bool is_source<T, false> = is_integer_enumeration<T>;

// Whether left < right, each compared in its own type, as std::cmp_less
// compares (whose <utility> would cost every unit that includes this).
template <typename L, typename R>
constexpr bool less(L left, R right) noexcept {
  if constexpr (is_signed_integer<L> == is_signed_integer<R>) {
    return left < right;
  } else if constexpr (is_signed_integer<L>) {
    return left < 0 || static_cast<std::make_unsigned_t<L>>(left) < right;
  } else {
    return 0 <= right && left < static_cast<std::make_unsigned_t<R>>(right);
  }
}

// An lvalue of T, for unevaluated operands only (as std::declval, without
// its <utility>).
template <typename T>
T& lvalue() noexcept;

// Ends the process after a refusal's line: on Windows directly, since the
// C runtime's abort() would add a message of its own there, with the
// status abort() gives; elsewhere by abort().
[[noreturn]] inline void end_process() noexcept {
  static_cast<void>(std::fflush(stderr));
#ifdef _WIN32
  std::_Exit(3);
#else
  __builtin_abort();
#endif
}

// A number as a refusal's line shows it: its sign and its magnitude, so
// that one format prints a value of any integer type.
struct shown {
  std::uint64_t negative;  // 1 or 0: as wide as the magnitude, so that no byte pads the pair
  std::uint64_t magnitude;
};
template <typename T>
constexpr shown show(T number) noexcept {
  if constexpr (is_signed_integer<T>) {
    if (number < 0) {
      return {1, std::uint64_t{0} - static_cast<std::uint64_t>(number)};
    }
  }
  return {0, static_cast<std::uint64_t>(number)};
}

// Writes one number of a refusal's line to standard error. (Each part of
// the line has a format of its own, which takes numbers alone: a format that
// took the sign as text would be refused by the strictest warnings.)
inline void write(shown number) noexcept {
  if (number.negative != 0) {
    static_cast<void>(std::fprintf(stderr, "-%" PRIu64, number.magnitude));
  } else {
    static_cast<void>(std::fprintf(stderr, "%" PRIu64, number.magnitude));
  }
}

// The end of a refusal's line: the bounds the value lies outside.
inline void write_outside(shown least, shown greatest) noexcept {
  static_cast<void>(std::fprintf(stderr, " is outside "));
  write(least);
  static_cast<void>(std::fprintf(stderr, " .. "));
  write(greatest);
  static_cast<void>(std::fprintf(stderr, "\n"));
}

// A refused store's line, "subtype range check failed: <value> is outside
// <first> .. <last>", and the end of the process. Out of line and once in a
// program, for every subtype and every source type alike, so that a check's
// own code is its compare, a branch, and a call that leaves the value where
// it lies and adds the bounds: one entry for each width of value
// (outofbounds() below picks it).
[[noreturn, gnu::cold, gnu::noinline]] inline void refused(shown value, std::int32_t first,
                                                           std::int32_t last) noexcept {
  static_cast<void>(std::fprintf(stderr, "subtype range check failed: "));
  write(value);
  write_outside(show(first), show(last));
  end_process();
}
[[noreturn, gnu::cold, gnu::noinline]] inline void range_check_failed(std::int32_t value,
                                                                      std::int32_t first,
                                                                      std::int32_t last) noexcept {
  refused(show(value), first, last);
}
[[noreturn, gnu::cold, gnu::noinline]] inline void range_check_failed(std::int64_t value,
                                                                      std::int32_t first,
                                                                      std::int32_t last) noexcept {
  refused(show(value), first, last);
}
[[noreturn, gnu::cold, gnu::noinline]] inline void range_check_failed(std::uint64_t value,
                                                                      std::int32_t first,
                                                                      std::int32_t last) noexcept {
  refused(show(value), first, last);
}

}  // namespace detail

// Each concept is one test, so that a refusal's diagnostic names it in one
// line.

// A standard integer type of 8 to 64 bits that holds numbers: not bool, not a
// character type.
template <typename T>
concept integer = detail::is_integer<T>;

// What a subtype takes a value from: an integer, an unscoped enumeration of
// one, or a subtype.
template <typename T>
concept source = detail::is_source<T>;

// A value that is never stored nor checked, since it is not a number. A
// subtype is asked first, and answered at once: every store of one subtype
// into another asks it of the source.
template <typename T>
concept nonnumber =
    !detail::is_subtype<T> && !detail::is_integer<T> &&
    (std::is_floating_point_v<T> || detail::one_of<T, bool> || detail::is_character<T>);

// Whether T is a subtype (of any bounds, with or without const or
// volatile), for generic code; the concept below says the same.
template <typename T>
inline constexpr bool is_subtype_v = detail::is_subtype<typename detail::unqualified<T>::type>;

// A subtype, of any bounds: `template <subtypes::bounded T>`.
template <typename T>
concept bounded = is_subtype_v<T>;

// A subtype's bounds, base type and number of values, for generic code:
// bounds<T>::first, ::last, ::basetype and ::size (up to 2^32, so 64 bits
// wide).
template <bounded T>
struct bounds {
  using basetype = std::int32_t;
  static constexpr basetype first = detail::unqualified<T>::type::first;
  static constexpr basetype last = detail::unqualified<T>::type::last;
  static constexpr std::uint64_t size =
      static_cast<std::uint64_t>(std::int64_t{last} - std::int64_t{first} + 1);
};

namespace detail {

// A source's value, as the integer it is.
template <source T>
constexpr auto as_integer(T value) noexcept {
  if constexpr (integer<T>) {
    return value;
  } else if constexpr (is_subtype<T>) {
    return static_cast<std::int32_t>(value);
  } else {
    return static_cast<std::underlying_type_t<T>>(value);
  }
}

// The constant that a subtype's constant constructor stores, read here:
// where the value is known only at run time, reading it is what fails at
// compile time, and the compilers that say where name this function, so
// that the first lines of their refusal say what to write instead.
template <source T>
constexpr auto a_value_known_only_at_run_time_is_stored_through_checked_trychecked_or_clamped(
    const T& constant) noexcept {
  return as_integer(constant);
}

// The run-time check of every subtype, for each source type once rather
// than for each subtype: the compiler builds each function a subtype has
// once for every subtype a program uses, and in a program of some hundreds
// of them those functions are a fair part of its build.

// Whether number lies in first .. last, compared in its own type.
template <integer T>
constexpr bool within(T number, std::int32_t first, std::int32_t last) noexcept {
  if constexpr (is_signed_integer<T>) {
    return first <= number && number <= last;  // both converted to the wider, exactly
  } else {
    return !less(number, first) && !less(last, number);
  }
}

// Not constexpr, so that a store outside the bounds cannot compile in a
// constant expression; at run time it ends the process, naming the value
// as its own type holds it (range_check_failed above, the entry of its
// width).
template <integer T>
[[noreturn, gnu::always_inline]] inline void outofbounds(T value, std::int32_t first,
                                                         std::int32_t last) noexcept {
  if constexpr (!is_signed_integer<T>) {
    range_check_failed(static_cast<std::uint64_t>(value), first, last);
  } else if constexpr (sizeof(T) <= sizeof(std::int32_t)) {
    range_check_failed(static_cast<std::int32_t>(value), first, last);
  } else {
    range_check_failed(static_cast<std::int64_t>(value), first, last);
  }
}

// value, which must lie in first .. last, as the base type holds it.
template <integer T>
constexpr std::int32_t admit(T value, std::int32_t first, std::int32_t last) noexcept {
  if (!within(value, first, last)) [[unlikely]] {
    outofbounds(value, first, last);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace detail

template <std::int32_t First, std::int32_t Last>
class subtype {
  static_assert(First <= Last, "a subtype's range must not be empty");

 public:
  using basetype = std::int32_t;

  static constexpr basetype first = First;
  static constexpr basetype last = Last;

  // Whether `value` lies inside the bounds, compared in its own type.
  template <source T>
  [[nodiscard]] static constexpr bool contains(T value) noexcept {
    return detail::within(detail::as_integer(value), first, last);
  }

  // Whether every value of from .. to lies inside the bounds.
  [[nodiscard]] static constexpr bool includes(basetype from, basetype to) noexcept {
    return first <= from && to <= last;
  }

  // Whether some value of from .. to lies inside the bounds.
  [[nodiscard]] static constexpr bool overlaps(basetype from, basetype to) noexcept {
    return from <= last && first <= to;
  }

#ifdef SUBTYPES_CONSTANT_BY_ATTRIBUTE
 private:
  // contains() for the constant constructor's attribute, which Clang reads
  // before it checks the constructor's constraint, so for any type, and
  // through a reference, since a type of any kind may not copy (a
  // std::tuple of references, which Clang 17 meets in libstdc++ 14's
  // std::unordered_map).
  template <typename T>
  static constexpr bool holds(const T& value) noexcept {
    if constexpr (source<T> && !detail::is_subtype<T>) {  // the only sources the constructor takes
      return contains(value);
    } else {
      return true;
    }
  }

 public:
#endif

  // With no value given, the first bound (above).
  constexpr subtype() noexcept = default;

  // Conversions are implicit on purpose: a store reads as plain assignment,
  // and a value reads as its base type.
  // NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)

  // A constant: refused at compile time when it lies outside the bounds. The
  // check is admit()'s, written out here so that the refusal's diagnostic is
  // one call shorter.
  template <source T>
    requires(!detail::is_subtype<T>)
#ifdef SUBTYPES_CONSTANT_BY_ATTRIBUTE
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgcc-compat"
  // cppcheck-suppress noExplicitConstructor
  constexpr subtype(T constant) noexcept
      __attribute__((diagnose_if(!__builtin_constant_p(constant),
                                 "a value known only at run time is stored through checked(), "
                                 "trychecked() or clamped()",
                                 "error"),
                     diagnose_if(__builtin_constant_p(constant) && !holds(constant),
                                 "outofbounds: the constant lies outside the subtype's bounds",
                                 "error")))
#pragma clang diagnostic pop
#else
#ifdef __clang__
#pragma clang diagnostic push
  // Clang 16 to 19 warn of `consteval` under -Wc++20-compat ("incompatible
  // with C++ standards before C++20") in C++20 itself, which a program's
  // strictest flags make an error: the header needs C++20.
#pragma clang diagnostic ignored "-Wc++20-compat"
#endif
  // cppcheck-suppress noExplicitConstructor
  consteval subtype(const T& constant) noexcept
#ifdef __clang__
#pragma clang diagnostic pop
#endif
#endif
      : value_{static_cast<basetype>(
            detail::a_value_known_only_at_run_time_is_stored_through_checked_trychecked_or_clamped(
                constant))} {
    if (!contains(constant)) {
      outofbounds(detail::as_integer(constant));  // the constant lies outside First .. Last
    }
  }

  // Not a number (a floating-point value, bool or a character): never
  // stored, whatever it holds.
  template <nonnumber T>
  subtype(T) = delete;  // not a number: floating point, bool or a character

  // A value of a subtype whose range overlaps ours: stored unchecked where
  // its range lies inside ours, and checked where it does not.
  template <basetype SourceFirst, basetype SourceLast>
    requires(overlaps(SourceFirst, SourceLast))
  // cppcheck-suppress noExplicitConstructor
  constexpr subtype(subtype<SourceFirst, SourceLast> source) noexcept
      : value_{includes(SourceFirst, SourceLast)
                   ? static_cast<basetype>(source)
                   : detail::admit(static_cast<basetype>(source), first, last)} {}

  // A value of a subtype whose range shares no value with ours: no such store
  // can ever succeed, so none compiles. The refusal's diagnostic shows the
  // declaration's line, which says why.
  template <basetype SourceFirst, basetype SourceLast>
    requires(!overlaps(SourceFirst, SourceLast))
  subtype(subtype<SourceFirst, SourceLast> disjoint) = delete;  // the ranges share no value

  constexpr operator basetype() const noexcept { return value_; }

  // NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)

  // The three checks of a value known only at run time. Each also names a
  // nonnumber in its constraint, only so that the deleted overload beside it,
  // which is more constrained, is the one a nonnumber picks: the refusal
  // then names just the two.

  // A value known only at run time: the subtype, or, outside the bounds, the
  // end of the process.
  template <typename T>
    requires(source<T> || nonnumber<T>)
  [[nodiscard]] static constexpr subtype checked(T value) noexcept {
    subtype admitted;
    admitted.value_ = detail::admit(detail::as_integer(value), first, last);
    return admitted;
  }
  template <nonnumber T>
  static constexpr subtype checked(T) = delete;  // not a number: never checked

  // A value known only at run time: the subtype, or nothing outside the
  // bounds.
  template <typename T>
    requires(source<T> || nonnumber<T>)
  [[nodiscard]] static constexpr std::optional<subtype> trychecked(T value) noexcept {
    if (!contains(value)) {
      return std::nullopt;
    }
    subtype admitted;
    // NOLINTNEXTLINE(bugprone-signed-char-misuse,cert-str34-c): a number, never a character
    admitted.value_ = static_cast<basetype>(detail::as_integer(value));
    return admitted;
  }
  template <nonnumber T>
  static constexpr std::optional<subtype> trychecked(T) = delete;  // not a number: never checked

  // A value known only at run time: the admitted value nearest to it.
  template <typename T>
    requires(source<T> || nonnumber<T>)
  [[nodiscard]] static constexpr subtype clamped(T value) noexcept {
    const auto number = detail::as_integer(value);
    subtype nearest;
    if constexpr (detail::same<decltype(number), const basetype>) {
      // Raised to the first bound, then lowered to the last: the form that
      // compilers make a maximum and a minimum of (Clang does not see the
      // clamp in a chain of tests), in vectors too.
      const basetype raised = number < first ? first : number;
      nearest.value_ = raised > last ? last : raised;
    } else if (detail::less(number, first)) {
      nearest.value_ = first;
    } else if (detail::less(last, number)) {
      nearest.value_ = last;
    } else {
      // NOLINTNEXTLINE(bugprone-signed-char-misuse,cert-str34-c): a number, never a character
      nearest.value_ = static_cast<basetype>(number);
    }
    return nearest;
  }
  template <nonnumber T>
  static constexpr subtype clamped(T) = delete;  // not a number: never checked

  using values = detail::values_of<First, Last>;

  // Every admitted value, first to last: `for (subtype i : subtype::range())`
  // stores each without a check, and compiles to the loop over a plain
  // integer. A random-access, sized range of the C++20 concepts
  // (std::ranges::random_access_range and sized_range, for the std::ranges
  // algorithms), whose elements are the subtype, made as they are read,
  // with operator[], front() and back() as a random-access view has them;
  // with <subtypes/ranges.hpp>, a std::ranges::view and a borrowed range,
  // as std::views::iota is. As for std::views::iota, the iterator traits of
  // C++17 see an input iterator in it (use std::ranges::prev, not
  // std::prev).
  [[nodiscard]] static constexpr values range() noexcept;

 private:
  // A value that the class has admitted is stored into a subtype made with
  // no value given, rather than through a constructor of its own: the
  // compiler builds each function of a subtype once for each subtype a
  // program uses, and a program of some hundreds of subtypes would build
  // that one for each. So too the checks are detail::admit's, built for each
  // source type once.
  friend class detail::values_of<First, Last>;
  // An empty optional's number, outside the bounds, is stored here too.
  friend class optional<subtype>;

  // The constant constructor's refusal, which its diagnostic names with the
  // subtype's bounds.
  template <integer T>
  [[noreturn, gnu::always_inline]] static void outofbounds(T value) noexcept {
    detail::outofbounds(value, first, last);
  }

  basetype value_ = first;
};

// The admitted values of a subtype, as range() gives them: begin() to end(),
// size() of them. An iterator holds the value it stands at, as an integer
// wide enough for the one past the last: the base type where that fits in
// it, as it does for every subtype whose last bound is not the base type's
// greatest value.
template <std::int32_t First, std::int32_t Last>
class detail::values_of {
  using position = std::conditional_t<(Last < 2147483647), std::int32_t, std::int64_t>;
  using subtype = subtypes::subtype<First, Last>;
  using basetype = std::int32_t;

 public:
  // The C++20 iterator concepts take an iterator that names no category
  // for a random-access one, and so does this, which needs no header of the
  // standard's iterator tags; its elements are values, made as they are read.
  class iterator {
   public:
    using value_type = subtype;
    using difference_type = std::int64_t;

    constexpr iterator() noexcept = default;

    // The value it stands at, which must be one of them: end(), or a step
    // before begin() or past end(), holds none, and reading it there ends
    // the process as a refused store does (and does not compile in a
    // constant expression). The loops that stay in the range carry no test:
    // the compiler sees that they do, once this is inlined where the loop
    // is first optimized (GCC otherwise keeps the iterator in memory there,
    // and cannot fold a loop such as a sum).
    [[nodiscard, gnu::always_inline]] constexpr subtype operator*() const noexcept {
      subtype admitted;
      admitted.value_ = detail::admit(at_, First, Last);
      return admitted;
    }
    [[nodiscard]] constexpr subtype operator[](difference_type offset) const noexcept {
      return *(*this + offset);
    }

    constexpr iterator& operator++() noexcept {
      ++at_;
      return *this;
    }
    constexpr iterator operator++(int) noexcept {
      const iterator before = *this;
      ++at_;
      return before;
    }
    constexpr iterator& operator--() noexcept {
      --at_;
      return *this;
    }
    constexpr iterator operator--(int) noexcept {
      const iterator before = *this;
      --at_;
      return before;
    }
    constexpr iterator& operator+=(difference_type offset) noexcept {
      at_ = static_cast<position>(at_ + offset);
      return *this;
    }
    constexpr iterator& operator-=(difference_type offset) noexcept {
      at_ = static_cast<position>(at_ - offset);
      return *this;
    }
    [[nodiscard]] friend constexpr iterator operator+(iterator at,
                                                      difference_type offset) noexcept {
      return at += offset;
    }
    [[nodiscard]] friend constexpr iterator operator+(difference_type offset,
                                                      iterator at) noexcept {
      return at += offset;
    }
    [[nodiscard]] friend constexpr iterator operator-(iterator at,
                                                      difference_type offset) noexcept {
      return at -= offset;
    }
    [[nodiscard]] friend constexpr difference_type operator-(iterator to, iterator from) noexcept {
      return static_cast<difference_type>(to.at_) - static_cast<difference_type>(from.at_);
    }
    [[nodiscard]] friend constexpr bool operator==(iterator, iterator) noexcept = default;
    // Written out: Clang 13 to 15 warn of a defaulted one
    // (-Wzero-as-null-pointer-constant).
    [[nodiscard]] friend constexpr auto operator<=>(iterator left, iterator right) noexcept {
      return left.at_ <=> right.at_;
    }

   private:
    friend values_of;

    position at_ = First;
  };

  // A range's members, which generic code calls on the object, although
  // they read nothing of it. The iterators they give are made as the
  // subtype's values are, with no constructor of their own (subtype's
  // private part).
  // cppcheck-suppress functionStatic
  [[nodiscard]] constexpr iterator begin() const noexcept { return iterator{}; }
  // cppcheck-suppress functionStatic
  [[nodiscard]] constexpr iterator end() const noexcept {
    iterator past;
    past.at_ = static_cast<position>(position{Last} + 1);
    return past;
  }
  // How many values the subtype admits: up to 2^32, so 64 bits wide.
  // cppcheck-suppress functionStatic
  [[nodiscard]] constexpr std::uint64_t size() const noexcept { return bounds<subtype>::size; }
  // cppcheck-suppress functionStatic
  [[nodiscard]] constexpr bool empty() const noexcept { return false; }

  // The value offset places after the first bound, which must be one of
  // them (0 .. size() - 1: past them, as operator* above); the first and
  // the last.
  [[nodiscard]] constexpr subtype operator[](
      typename iterator::difference_type offset) const noexcept {
    return begin()[offset];
  }
  [[nodiscard]] constexpr subtype front() const noexcept { return *begin(); }
  [[nodiscard]] constexpr subtype back() const noexcept { return *(end() - 1); }
};

template <std::int32_t First, std::int32_t Last>
constexpr auto subtype<First, Last>::range() noexcept -> values {
  return values{};
}

// Arithmetic with a subtype on either side, or on both: the operators
// + - * / % and unary -, which give what the base type's arithmetic gives
// (the same type and, wherever it exists, the same value), and never a
// result the language leaves undefined (above).
namespace detail {

// What arithmetic takes beside a subtype: an integer type of the
// language's of up to 64 bits (bool and the character types among them,
// which the language promotes to int), or an unscoped enumeration of an
// integer type.
template <typename T>
inline constexpr bool is_arithmetic_operand =
    is_subtype<T> || (std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t)) ||
    is_integer_enumeration<T>;

template <typename L, typename R>
concept subtype_arithmetic =
    (is_subtype<L> || is_subtype<R>) && is_arithmetic_operand<L> && is_arithmetic_operand<R>;

// An operand as arithmetic takes it: the value it promotes to, of type
// `type`, and the least and greatest value it can hold, known from its type
// alone (a subtype's bounds, or the limits of an integer type).
template <typename T, bool = std::is_enum_v<T>>
struct limited {
  using type = T;
};
template <typename T>
struct limited<T, true> {
  using type = std::underlying_type_t<T>;
};
template <typename T, bool = is_subtype<T>>
struct operand {
  using limits = std::numeric_limits<typename limited<T>::type>;
  // NOLINTNEXTLINE(bugprone-invalid-enum-default-initialization): its type alone, never a value
  using type = decltype(+T{});
  // NOLINTBEGIN(bugprone-signed-char-misuse,cert-str34-c): a number, promoted
  static constexpr type least = limits::min();
  static constexpr type greatest = limits::max();
  // NOLINTEND(bugprone-signed-char-misuse,cert-str34-c)
  static constexpr type value(T number) noexcept { return +number; }
};
template <typename T>
struct operand<T, true> {
  using type = std::int32_t;
  static constexpr type least = T::first;
  static constexpr type greatest = T::last;
  static constexpr type value(T number) noexcept { return number; }
};

// Not constexpr, so that arithmetic with no result does not compile in a
// constant expression; at run time each ends the process after one line
// on standard error, as a refused store does. Out of line, once in a
// program, so that the arithmetic's own code is its test and a branch.
[[noreturn, gnu::cold, gnu::noinline]] inline void arithmetic_overflowed(shown left, char operation,
                                                                         shown right, shown least,
                                                                         shown greatest) noexcept {
  static_cast<void>(std::fprintf(stderr, "subtype arithmetic failed: "));
  write(left);
  static_cast<void>(std::fprintf(stderr, " %c ", operation));
  write(right);
  write_outside(least, greatest);
  end_process();
}
[[noreturn, gnu::cold, gnu::noinline]] inline void divided_by_zero(shown left,
                                                                   char operation) noexcept {
  static_cast<void>(std::fprintf(stderr, "subtype arithmetic failed: "));
  write(left);
  static_cast<void>(std::fprintf(stderr, " %c 0 divides by zero\n", operation));
  end_process();
}
[[noreturn, gnu::cold, gnu::noinline]] inline void negation_overflowed(shown value, shown least,
                                                                       shown greatest) noexcept {
  static_cast<void>(std::fprintf(stderr, "subtype arithmetic failed: -("));
  write(value);
  static_cast<void>(std::fprintf(stderr, ")"));
  write_outside(least, greatest);
  end_process();
}

// Whether left `Operation` right has a value of type Result for every value
// each operand's type admits, so that it needs no test: the sums,
// differences and products at the corners of the two ranges fit, or a
// quotient's divisor cannot be 0 and the quotient cannot be the one signed
// quotient that overflows (the least value divided by -1). An unsigned
// result wraps around, as the language has it.
template <char Operation, typename Result, typename L, typename R>
constexpr bool always_fits() noexcept {
  using left = operand<L>;
  using right = operand<R>;
  Result unused{};
  if constexpr (Operation == '/' || Operation == '%') {
    const bool divisor_is_never_zero = 0 < right::greatest ? 0 < right::least : right::greatest < 0;
    if constexpr (is_signed_integer<Result>) {
      return divisor_is_never_zero &&
             !(static_cast<Result>(left::least) == std::numeric_limits<Result>::min() &&
               right::least <= -1 && -1 <= right::greatest);
    } else {
      return divisor_is_never_zero;
    }
  } else if constexpr (!is_signed_integer<Result>) {
    return true;
  } else if constexpr (Operation == '+') {
    return !__builtin_add_overflow(left::least, right::least, &unused) &&
           !__builtin_add_overflow(left::greatest, right::greatest, &unused);
  } else if constexpr (Operation == '-') {
    return !__builtin_sub_overflow(left::least, right::greatest, &unused) &&
           !__builtin_sub_overflow(left::greatest, right::least, &unused);
  } else {
    return !__builtin_mul_overflow(left::least, right::least, &unused) &&
           !__builtin_mul_overflow(left::least, right::greatest, &unused) &&
           !__builtin_mul_overflow(left::greatest, right::least, &unused) &&
           !__builtin_mul_overflow(left::greatest, right::greatest, &unused);
  }
}

// left `Operation` right, as the base type's arithmetic gives it where it
// has a value, and the end of the process where it has none; with no test
// where the operands' types prove that it always has one.
template <char Operation, typename L, typename R>
constexpr auto calculate(L left_operand, R right_operand) noexcept {
  const auto left = operand<L>::value(left_operand);
  const auto right = operand<R>::value(right_operand);
  using result = decltype(left + right);
  // Each operand as the usual arithmetic conversions make it: exactly its
  // value where the result is signed.
  const auto left_converted = static_cast<result>(left);
  const auto right_converted = static_cast<result>(right);
  if constexpr (Operation == '/' || Operation == '%') {
    if constexpr (!always_fits<Operation, result, L, R>()) {
      if (right == 0) [[unlikely]] {
        divided_by_zero(show(left), Operation);
      }
      if constexpr (is_signed_integer<result>) {
        if (left_converted == std::numeric_limits<result>::min() && right_converted == -1)
            [[unlikely]] {
          arithmetic_overflowed(show(left), Operation, show(right),
                                show(std::numeric_limits<result>::min()),
                                show(std::numeric_limits<result>::max()));
        }
      }
    }
    if constexpr (Operation == '/') {
      return static_cast<result>(left_converted / right_converted);
    } else {
      return static_cast<result>(left_converted % right_converted);
    }
  } else if constexpr (always_fits<Operation, result, L, R>()) {
    if constexpr (Operation == '+') {
      return static_cast<result>(left_converted + right_converted);
    } else if constexpr (Operation == '-') {
      return static_cast<result>(left_converted - right_converted);
    } else {
      return static_cast<result>(left_converted * right_converted);
    }
  } else {
    result value{};
    bool overflowed = false;
    if constexpr (Operation == '+') {
      overflowed = __builtin_add_overflow(left_converted, right_converted, &value);
    } else if constexpr (Operation == '-') {
      overflowed = __builtin_sub_overflow(left_converted, right_converted, &value);
    } else {
      overflowed = __builtin_mul_overflow(left_converted, right_converted, &value);
    }
    if (overflowed) [[unlikely]] {
      arithmetic_overflowed(show(left), Operation, show(right),
                            show(std::numeric_limits<result>::min()),
                            show(std::numeric_limits<result>::max()));
    }
    return value;
  }
}

}  // namespace detail

template <typename L, typename R>
  requires detail::subtype_arithmetic<L, R>
[[nodiscard]] constexpr auto operator+(L left, R right) noexcept {
  return detail::calculate<'+'>(left, right);
}
template <typename L, typename R>
  requires detail::subtype_arithmetic<L, R>
[[nodiscard]] constexpr auto operator-(L left, R right) noexcept {
  return detail::calculate<'-'>(left, right);
}
template <typename L, typename R>
  requires detail::subtype_arithmetic<L, R>
[[nodiscard]] constexpr auto operator*(L left, R right) noexcept {
  return detail::calculate<'*'>(left, right);
}
template <typename L, typename R>
  requires detail::subtype_arithmetic<L, R>
[[nodiscard]] constexpr auto operator/(L left, R right) noexcept {
  return detail::calculate<'/'>(left, right);
}
template <typename L, typename R>
  requires detail::subtype_arithmetic<L, R>
[[nodiscard]] constexpr auto operator%(L left, R right) noexcept {
  return detail::calculate<'%'>(left, right);
}
template <std::int32_t First, std::int32_t Last>
[[nodiscard]] constexpr std::int32_t operator-(subtype<First, Last> value) noexcept {
  const std::int32_t number = value;
  if constexpr (First == std::numeric_limits<std::int32_t>::min()) {
    if (number == First) [[unlikely]] {
      detail::negation_overflowed(detail::show(number),
                                  detail::show(std::numeric_limits<std::int32_t>::min()),
                                  detail::show(std::numeric_limits<std::int32_t>::max()));
    }
  }
  return -number;
}

// Reads a subtype from text as std::from_chars reads an integer: on success
// the value is stored and ptr is past the number; where no number starts,
// std::errc::invalid_argument, and for a number outside the bounds,
// std::errc::result_out_of_range with ptr past it; on failure value keeps
// what it held.
template <std::int32_t First, std::int32_t Last>
std::from_chars_result from_chars(const char* first, const char* last, subtype<First, Last>& value,
                                  int base = 10) noexcept {
  std::int32_t number = 0;
  std::from_chars_result result = std::from_chars(first, last, number, base);
  if (result.ec == std::errc{}) {
    // contains() and then checked(), which the compiler sees as one test,
    // where an optional's flag would be carried.
    if (subtype<First, Last>::contains(number)) {
      value = subtype<First, Last>::checked(number);
    } else {
      result.ec = std::errc::result_out_of_range;
    }
  }
  return result;
}

// Writes a subtype's value as std::to_chars writes an integer.
template <std::int32_t First, std::int32_t Last>
std::to_chars_result to_chars(char* first, char* last, subtype<First, Last> value,
                              int base = 10) noexcept {
  return std::to_chars(first, last, static_cast<std::int32_t>(value), base);
}

// Reads a subtype from a stream as the stream reads a long long (in the
// base its flags select, skipping white space as they say), and stores it
// only if the subtype admits it: otherwise, as where no number could be
// read, the stream's failbit is set and value keeps what it held. Either
// way the stream has taken what its extraction of a long long takes. (The
// stream's own header, <istream>, is the caller's to include, as it is for
// reading an int.)
//
// Any input stream: a std::basic_istream, or a class derived from one, as
// the stream's own extraction takes it, and returning what that returns
// (the std::basic_istream), so that this header needs no <iosfwd>.
// NOLINTBEGIN(google-runtime-int): what the stream reads
template <typename Stream, std::int32_t First, std::int32_t Last>
  requires requires(Stream& in, long long& number) {
    in >> number;
    in.setstate(Stream::failbit);
  }
auto operator>>(Stream& in, subtype<First, Last>& value)
    -> decltype(in >> detail::lvalue<long long>()) {
  long long number = 0;
  if (in >> number) {
    if (subtype<First, Last>::contains(number)) {  // then checked(): one test, as in from_chars
      value = subtype<First, Last>::checked(number);
    } else {
      in.setstate(Stream::failbit);
    }
  }
  return in;  // as the stream's extraction returns it
}
// NOLINTEND(google-runtime-int)

}  // namespace subtypes

// The common type of a subtype and its base type is the base type, and so
// is their common reference (std::common_reference takes the common type
// where the conditional operator finds none), so that generic code that
// compares a subtype with a plain integer (std::equality_comparable_with,
// std::totally_ordered_with, the std::ranges algorithms) compares them as
// the plain integers they are. (The standard invites these
// specializations.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
template <std::int32_t First, std::int32_t Last>
struct std::common_type<subtypes::subtype<First, Last>, std::int32_t> {
  using type = std::int32_t;
};
template <std::int32_t First, std::int32_t Last>
struct std::common_type<std::int32_t, subtypes::subtype<First, Last>> {
  using type = std::int32_t;
};
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

// std::numeric_limits, for generic code that asks it for a type's bounds:
// min() and lowest() are the first bound, max() the last, is_signed says
// whether the first bound is negative, and the rest is the base type's,
// std::int32_t's (is_specialized, is_bounded, is_integer and is_exact true,
// is_modulo false, digits 31, digits10 9). What a bounded integer has no
// value for, epsilon(), round_error(), infinity(), the NaNs and
// denorm_min(), gives T(), as for every integer type: for a subtype that is
// its first bound, never a value outside the bounds. Declared here, with
// the type, so that every unit that knows a subtype asks the same
// std::numeric_limits of it.
// (The standard invites specializations of std::numeric_limits.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
#ifdef _LIBCPP_VERSION
#define SUBTYPES_LIMITS_KEY class  // the class key of the library's own template
#else
#define SUBTYPES_LIMITS_KEY struct
#endif
template <std::int32_t First, std::int32_t Last>
SUBTYPES_LIMITS_KEY std::numeric_limits<subtypes::subtype<First, Last>>
    : public std::numeric_limits<std::int32_t> {
  using type = subtypes::subtype<First, Last>;

 public:
  static constexpr bool is_signed = First < 0;

  [[nodiscard]] static constexpr type min() noexcept { return type::checked(First); }
  [[nodiscard]] static constexpr type lowest() noexcept { return type::checked(First); }
  [[nodiscard]] static constexpr type max() noexcept { return type::checked(Last); }
  [[nodiscard]] static constexpr type epsilon() noexcept { return type(); }
  [[nodiscard]] static constexpr type round_error() noexcept { return type(); }
  [[nodiscard]] static constexpr type infinity() noexcept { return type(); }
  [[nodiscard]] static constexpr type quiet_NaN() noexcept { return type(); }
  [[nodiscard]] static constexpr type signaling_NaN() noexcept { return type(); }
  [[nodiscard]] static constexpr type denorm_min() noexcept { return type(); }
};
#undef SUBTYPES_LIMITS_KEY
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

// A subtype hashes as its value does.
// (The standard invites specializations of std::hash.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
template <std::int32_t First, std::int32_t Last>
struct std::hash<subtypes::subtype<First, Last>> {
  [[nodiscard]] std::size_t operator()(subtypes::subtype<First, Last> value) const noexcept {
    return std::hash<std::int32_t>{}(value);
  }
};
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

// A unit that includes the standard's <ranges> or <format> before this
// header gets what <subtypes/ranges.hpp> and <subtypes/format.hpp> declare
// from here, before anything can ask those templates of a subtype: so a
// unit that has the standard's header first gives the same answer whether
// it includes the library's too or not. (A unit that includes the
// standard's header after this one includes the library's as well. The
// module takes every header itself.)
#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#if defined(_GLIBCXX_RANGES) || defined(_LIBCPP_RANGES)
#include <subtypes/ranges.hpp>  // IWYU pragma: export
#endif
#if defined(_GLIBCXX_FORMAT) || defined(_LIBCPP_FORMAT)
#include <subtypes/format.hpp>  // IWYU pragma: export
#endif
#endif

#endif
#endif
