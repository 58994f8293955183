// subtypes::subtype<First, Last>: a range-bounded subtype of the 32-bit
// signed integer. Header-only, C++20; include it as <subtypes/subtype.hpp>.
//
// An object is stored exactly as its base type, std::int32_t: the bounds are
// template arguments, never data, so the type is as small, as aligned and as
// trivially copyable as the base type, and default construction leaves it
// without a value just as `std::int32_t x;` does. (Like the base type,
// `subtype x{};` is zeroed whatever the bounds: store a value before reading.)
//
// It reads as its base type: a value converts implicitly to std::int32_t, so
// comparisons and arithmetic work as they do on plain integers and give
// plain integers.
//
// A value is admitted only if it lies in First .. Last, and only the target's
// bounds apply:
//   - a constant is checked at compile time: `count = 11;` does not compile;
//   - a value of a subtype whose range lies inside the target's is stored as
//     it is, with no check at all (the compiler has already proved it fits);
//   - a value of a subtype whose range shares no value with the target's
//     can never be stored, so such a store does not compile, and the
//     diagnostic names both ranges (ranges that only touch, such as 10 .. 20
//     and 1 .. 10, share a value);
//   - any other value of a subtype, and a base-type value passed to
//     checked(), is checked when stored. A value outside the bounds is never
//     stored: in a constant expression the store does not compile, and at
//     run time the process ends at once with a non-zero status after one
//     line on standard error that names the value and the bounds.
#ifndef SUBTYPES_SUBTYPE_HPP
#define SUBTYPES_SUBTYPE_HPP

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace subtypes {

template <std::int32_t First, std::int32_t Last>
class subtype {
  static_assert(First <= Last, "a subtype's range must not be empty");

 public:
  using basetype = std::int32_t;

  static constexpr basetype first = First;
  static constexpr basetype last = Last;

  // Whether `value` lies inside the bounds.
  [[nodiscard]] static constexpr bool contains(basetype value) noexcept {
    return first <= value && value <= last;
  }

  // Whether every value of from .. to lies inside the bounds.
  [[nodiscard]] static constexpr bool includes(basetype from, basetype to) noexcept {
    return first <= from && to <= last;
  }

  // Whether some value of from .. to lies inside the bounds.
  [[nodiscard]] static constexpr bool overlaps(basetype from, basetype to) noexcept {
    return from <= last && first <= to;
  }

  // No initial value, as for the base type.
  // cppcheck-suppress uninitMemberVar
  subtype() = default;

  // Conversions are implicit on purpose: a store reads as plain assignment,
  // and a value reads as its base type.
  // NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)

  // A constant: refused at compile time when it lies outside the bounds. The
  // check is admit()'s, written out here so that the refusal's diagnostic is
  // one call shorter.
  // cppcheck-suppress noExplicitConstructor
  consteval subtype(basetype constant) noexcept : value_{constant} {
    if (!contains(constant)) {
      outofbounds(constant);  // the constant lies outside First .. Last
    }
  }

  // A value of a subtype whose range lies inside ours: stored unchecked.
  template <basetype SourceFirst, basetype SourceLast>
    requires(includes(SourceFirst, SourceLast))
  // cppcheck-suppress noExplicitConstructor
  constexpr subtype(subtype<SourceFirst, SourceLast> source) noexcept : value_{source} {}

  // A value of a subtype whose range overlaps ours without lying inside it:
  // checked when stored.
  template <basetype SourceFirst, basetype SourceLast>
    requires(overlaps(SourceFirst, SourceLast) && !includes(SourceFirst, SourceLast))
  // cppcheck-suppress noExplicitConstructor
  constexpr subtype(subtype<SourceFirst, SourceLast> source) noexcept : value_{admit(source)} {}

  // A value of a subtype whose range shares no value with ours: no such store
  // can ever succeed, so none compiles. The refusal's diagnostic shows the
  // declaration's line, which says why.
  template <basetype SourceFirst, basetype SourceLast>
    requires(!overlaps(SourceFirst, SourceLast))
  subtype(subtype<SourceFirst, SourceLast> disjoint) = delete;  // the ranges share no value

  constexpr operator basetype() const noexcept { return value_; }

  // NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)

  // A base-type value known only at run time: checked when stored.
  [[nodiscard]] static constexpr subtype checked(basetype value) noexcept {
    return subtype{admitted{}, admit(value)};
  }

 private:
  // Tags a value that has already been admitted.
  struct admitted {};
  constexpr subtype(admitted /*tag*/, basetype value) noexcept : value_{value} {}

  static constexpr basetype admit(basetype value) noexcept {
    if (!contains(value)) [[unlikely]] {
      outofbounds(value);
    }
    return value;
  }

  // Not constexpr, so that a store outside the bounds cannot compile in a
  // constant expression; at run time it ends the process. On Windows the C
  // runtime's abort() would add a message of its own, so the process ends
  // directly, with the status abort() gives there.
  [[noreturn]] static void outofbounds(basetype value) noexcept {
    static_cast<void>(std::fprintf(
        stderr, "subtype range check failed: %" PRId32 " is outside %" PRId32 " .. %" PRId32 "\n",
        value, first, last));
    static_cast<void>(std::fflush(stderr));
#ifdef _WIN32
    std::_Exit(3);
#else
    std::abort();
#endif
  }

  basetype value_;
};

}  // namespace subtypes

#endif
