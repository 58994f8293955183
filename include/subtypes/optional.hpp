// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// subtypes::optional<S>: a value of the subtype S, or none, in S's own
// four bytes. Include it as <subtypes/optional.hpp> (it includes
// <subtypes/subtype.hpp>).
//
//   using celsius = subtypes::subtype<-40, 125>;
//   subtypes::optional<celsius> reading;         // none
//   reading = celsius::trychecked(raw);          // none where raw is outside
//   if (reading) { use(*reading); }
//
// It has std::optional's interface, where it applies to a subtype, and
// stores as a subtype does: a constant S admits, a value of a subtype S
// takes, std::nullopt, or a run-time value through checked(), trychecked()
// or clamped(). Empty, it holds a number outside S's bounds (the one below
// the first bound, or above the last), which no operation shows: reading
// the value of an empty one through * or -> ends the process after one
// line on standard error, "subtype optional read while empty", and value()
// throws std::bad_optional_access. A subtype whose range is the whole base
// type has no such number, and is refused at compile time.
//
// The reference (REFERENCE.md) lists every member, with what each costs.
// (SUBTYPES_STANDARD_HEADERS_ONLY and SUBTYPES_OWN_DECLARATIONS_ONLY: as in
// <subtypes/subtype.hpp>.)
#ifndef SUBTYPES_OPTIONAL_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <subtypes/subtype.hpp>

#include <charconv>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_OPTIONAL_HPP

namespace subtypes {

namespace detail {

// The number an empty optional of a subtype of first .. last holds: the one
// below the first bound, or, where that is the base type's least, the one
// above the last. (A subtype of the whole base type is refused before this
// is asked.)
constexpr std::int32_t none_of(std::int32_t first, std::int32_t last) noexcept {
  return first > -2147483647 - 1 ? first - 1 : last + 1;
}

// The read of an empty optional's value, through * or ->: one line, and the
// end of the process, as a refused store ends it. Out of line and once in a
// program; not constexpr, so that such a read does not compile in a
// constant expression.
[[noreturn, gnu::cold, gnu::noinline]] inline void optional_read_while_empty() noexcept {
  static_cast<void>(std::fprintf(stderr, "subtype optional read while empty\n"));
  end_process();
}

template <typename T>
inline constexpr bool is_optional = false;
template <typename S>
inline constexpr bool is_optional<optional<S>> = true;

}  // namespace detail

template <typename S>
class optional {
  static_assert(is_subtype_v<S> && detail::same<S, typename detail::unqualified<S>::type>,
                "a subtypes::optional holds a subtype, not a const or volatile one");
  static_assert(bounds<S>::size < (std::uint64_t{1} << 32U),
                "a subtypes::optional marks its empty state by a value outside the subtype's "
                "bounds, and a subtype whose range is the whole base type has none: use "
                "std::optional for it");

  static constexpr std::int32_t none = detail::none_of(S::first, S::last);

  // Whether value is the subtype's own, or stands for none.
  [[nodiscard]] constexpr bool holds() const noexcept { return stored_.value_ != none; }
  [[nodiscard]] constexpr const S& read() const noexcept {
    if (!holds()) [[unlikely]] {
      detail::optional_read_while_empty();
    }
    return stored_;
  }

  // How the value, which is there, compares with a number or a subtype's
  // value, each in its own type.
  template <source U>
  [[nodiscard]] constexpr std::strong_ordering order(const U& other) const noexcept {
    const auto number = detail::as_integer(other);
    const std::int32_t held = stored_;
    if (detail::less(held, number)) {
      return std::strong_ordering::less;
    }
    return detail::less(number, held) ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

#ifdef SUBTYPES_CONSTANT_BY_ATTRIBUTE
  // As the subtype's own constant constructor asks it (there).
  template <typename T>
  static constexpr bool admits(const T& value) noexcept {
    if constexpr (source<T> && !detail::is_subtype<T>) {
      return S::contains(value);
    } else {
      return true;
    }
  }
#endif

 public:
  using value_type = S;

  // None.
  constexpr optional() noexcept { stored_.value_ = none; }
  // NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(std::nullopt_t /*none*/) noexcept : optional() {}

  // A value of S: checked(), clamped(), a subtype's own.
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(S value) noexcept : stored_{value} {}

  // A value of another subtype, as S takes it: unchecked where its range
  // lies inside S's, checked where it only overlaps, and refused where the
  // ranges share no value.
  template <typename U>
    requires(detail::is_subtype<U> && !detail::same<U, S> && S::overlaps(U::first, U::last))
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(U value) noexcept : stored_{value} {}
  template <typename U>
    requires(detail::is_subtype<U> && !S::overlaps(U::first, U::last))
  optional(U disjoint) = delete;  // the ranges share no value

  // A constant, refused at compile time where S does not admit it, as a
  // store of it into S is.
  template <source T>
    requires(!detail::is_subtype<T>)
#ifdef SUBTYPES_CONSTANT_BY_ATTRIBUTE
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgcc-compat"
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(T constant) noexcept
      __attribute__((diagnose_if(!__builtin_constant_p(constant),
                                 "a value known only at run time is stored through checked(), "
                                 "trychecked() or clamped()",
                                 "error"),
                     diagnose_if(__builtin_constant_p(constant) && !admits(constant),
                                 "outofbounds: the constant lies outside the subtype's bounds",
                                 "error")))
#pragma clang diagnostic pop
      : stored_{S::checked(constant)} {
  }
#else
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc++20-compat"  // as for the subtype's
#endif
  // cppcheck-suppress noExplicitConstructor
  consteval optional(const T& constant) noexcept
#ifdef __clang__
#pragma clang diagnostic pop
#endif
      : stored_{constant} {
  }
#endif

  // Not a number: never stored, as S stores none.
  template <nonnumber T>
  optional(T) = delete;  // not a number: floating point, bool or a character

  // An optional of another subtype, as S takes its value.
  template <typename U>
    requires(!detail::same<U, S> && S::overlaps(U::first, U::last))
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(const optional<U>& value) noexcept {
    if (value) {
      stored_ = *value;
    } else {
      stored_.value_ = none;
    }
  }

  // What trychecked() gives, and any std::optional of S; and back.
  // cppcheck-suppress noExplicitConstructor
  constexpr optional(const std::optional<S>& value) noexcept {
    stored_.value_ = value.has_value() ? static_cast<std::int32_t>(*value) : none;
  }
  constexpr operator std::optional<S>() const noexcept {
    if (holds()) {
      return stored_;
    }
    return std::nullopt;
  }
  // NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)

  [[nodiscard]] constexpr bool has_value() const noexcept { return holds(); }
  constexpr explicit operator bool() const noexcept { return holds(); }

  // The value, which must be there: an empty one's read ends the process
  // (above). A reference to it lasts until the optional is emptied, as
  // std::optional's does.
  [[nodiscard]] constexpr const S& operator*() const noexcept { return read(); }
  [[nodiscard]] constexpr S& operator*() noexcept {
    static_cast<void>(read());
    return stored_;
  }
  [[nodiscard]] constexpr const S* operator->() const noexcept { return &read(); }
  [[nodiscard]] constexpr S* operator->() noexcept {
    static_cast<void>(read());
    return &stored_;
  }

  // The value, or std::bad_optional_access where there is none.
  [[nodiscard]] constexpr S value() const {
    if (!holds()) {
#ifdef __cpp_exceptions
      throw std::bad_optional_access();
#else
      detail::optional_read_while_empty();
#endif
    }
    return stored_;
  }

  // The value, or fallback: a value of S, or a constant S admits.
  [[nodiscard]] constexpr S value_or(S fallback) const noexcept {
    return holds() ? stored_ : fallback;
  }

  constexpr void reset() noexcept { stored_.value_ = none; }
  constexpr S& emplace(S value) noexcept {
    stored_ = value;
    return stored_;
  }
  constexpr void swap(optional& other) noexcept {
    const optional held = *this;
    *this = other;
    other = held;
  }
  friend constexpr void swap(optional& left, optional& right) noexcept { left.swap(right); }

  // As std::optional compares: none equals none and precedes every value;
  // a value compares with a value, and with anything S compares with.
  [[nodiscard]] friend constexpr bool operator==(const optional& left,
                                                 const optional& right) noexcept {
    return left.stored_ == right.stored_;
  }
  [[nodiscard]] friend constexpr std::strong_ordering operator<=>(const optional& left,
                                                                  const optional& right) noexcept {
    if (left.holds() && right.holds()) {
      return left.stored_ <=> right.stored_;
    }
    if (left.holds() == right.holds()) {
      return std::strong_ordering::equal;
    }
    return left.holds() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  [[nodiscard]] friend constexpr bool operator==(const optional& value,
                                                 std::nullopt_t /*none*/) noexcept {
    return !value.holds();
  }
  [[nodiscard]] friend constexpr std::strong_ordering operator<=>(
      const optional& value, std::nullopt_t /*none*/) noexcept {
    return value.holds() ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  template <source U>
  [[nodiscard]] friend constexpr bool operator==(const optional& value, const U& other) noexcept {
    return value.holds() && value.order(other) == 0;
  }
  template <source U>
  [[nodiscard]] friend constexpr std::strong_ordering operator<=>(const optional& value,
                                                                  const U& other) noexcept {
    return value.holds() ? value.order(other) : std::strong_ordering::less;
  }

 private:
  S stored_;
};

template <typename S>
  requires is_subtype_v<S>
optional(S) -> optional<S>;

// Reads a value into an optional as from_chars() reads it into the subtype:
// on success the optional holds it; on failure it keeps what it held.
template <std::int32_t First, std::int32_t Last>
std::from_chars_result from_chars(const char* first, const char* last,
                                  optional<subtype<First, Last>>& value, int base = 10) noexcept {
  subtype<First, Last> read;
  const std::from_chars_result result = subtypes::from_chars(first, last, read, base);
  if (result.ec == std::errc{}) {
    value = read;
  }
  return result;
}

// Reads a value into an optional as >> reads it into the subtype: where the
// stream's failbit is then set, the optional keeps what it held.
template <typename Stream, std::int32_t First, std::int32_t Last>
  requires requires(Stream& in, subtype<First, Last>& read) { in >> read; }
auto operator>>(Stream& in, optional<subtype<First, Last>>& value)
    -> decltype(in >> detail::lvalue<subtype<First, Last>>()) {
  subtype<First, Last> read;
  if (in >> read) {
    value = read;
  }
  return in;
}

}  // namespace subtypes

// An optional hashes as its value does, and an empty one as a number no
// value of the subtype has. (The standard invites specializations of
// std::hash.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
template <typename S>
struct std::hash<subtypes::optional<S>> {
  [[nodiscard]] std::size_t operator()(const subtypes::optional<S>& value) const noexcept {
    return std::hash<std::int32_t>{}(value ? static_cast<std::int32_t>(*value)
                                           : subtypes::detail::none_of(S::first, S::last));
  }
};
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

#endif
#endif
