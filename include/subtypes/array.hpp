// SPDX-FileCopyrightText: 2027 the subtypes authors
// SPDX-License-Identifier: MIT
//
// subtypes::array<T, Index>: as many T as the subtype Index admits values,
// indexed by Index alone. Header-only, C++20; include it as
// <subtypes/array.hpp> (it includes <subtypes/subtype.hpp>).
//
//   using indextype = subtypes::subtype<1, 10>;
//   subtypes::array<int, indextype> squares{};  // ten zeros
//   for (const indextype i : indextype::range()) {
//     squares[i] = i * i;                        // no check, none needed
//   }
//
// An index is a value of Index, so it lies inside the storage by its type,
// and a[i] compiles to a plain array's indexing, with no check. What else
// may index it, what it holds made without values and what it offers
// beside std::array's members are REFERENCE.md's (subtypes::array).
#ifndef SUBTYPES_ARRAY_HPP

#ifndef SUBTYPES_OWN_DECLARATIONS_ONLY
#include <subtypes/subtype.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#endif

#ifndef SUBTYPES_STANDARD_HEADERS_ONLY
#define SUBTYPES_ARRAY_HPP

namespace subtypes {

namespace detail {

// Whether an object of `count` elements of `size` bytes each can be made.
constexpr bool fits_in_memory(std::uint64_t count, std::size_t size) noexcept {
  return count <= static_cast<std::uint64_t>(PTRDIFF_MAX) / size;
}

// How far index lies from first, the first bound, which it does not lie
// below: less than 2^32, so exact in 32 unsigned bits. One function for
// every array, where a member would be one for each.
constexpr std::size_t offset(std::int32_t index, std::int32_t first) noexcept {
  return static_cast<std::size_t>(static_cast<std::uint32_t>(index) -
                                  static_cast<std::uint32_t>(first));
}

}  // namespace detail

template <typename T, bounded Index>
struct array {
 private:
  static constexpr bool fits = detail::fits_in_memory(bounds<Index>::size, sizeof(T));

 public:
  static_assert(detail::same<Index, typename detail::unqualified<Index>::type>,
                "an array is indexed by a subtype, not by a const or volatile one");
  static_assert(fits,
                "an array holds one element for each value of its index's subtype, and this "
                "subtype has more values than an object can hold elements");

  using value_type = T;
  using index_type = Index;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  // How many elements: one for each value of Index.
  static constexpr size_type extent = fits ? static_cast<size_type>(bounds<Index>::size) : 1;

  // The elements, first bound first. Public, as std::array's are, so that
  // the array is an aggregate; index it by Index.
  // NOLINTNEXTLINE(*-avoid-c-arrays,misc-non-private-member-variables-in-classes)
  T elements[extent];

  // The element at index: no check, since every value of Index has one.
  [[nodiscard]] constexpr T& operator[](Index index) noexcept {
    return elements[detail::offset(index, Index::first)];
  }
  [[nodiscard]] constexpr const T& operator[](Index index) const noexcept {
    return elements[detail::offset(index, Index::first)];
  }

  // A value of a subtype whose range lies inside Index's: the same, with no
  // check either.
  template <std::int32_t First, std::int32_t Last>
    requires(!detail::same<subtype<First, Last>, Index> && Index::includes(First, Last))
  [[nodiscard]] constexpr T& operator[](subtype<First, Last> index) noexcept {
    return elements[detail::offset(Index{index}, Index::first)];
  }
  template <std::int32_t First, std::int32_t Last>
    requires(!detail::same<subtype<First, Last>, Index> && Index::includes(First, Last))
  [[nodiscard]] constexpr const T& operator[](subtype<First, Last> index) const noexcept {
    return elements[detail::offset(Index{index}, Index::first)];
  }

  // A value of a subtype whose range is not inside Index's may lie outside
  // the array: it is not an index.
  template <std::int32_t First, std::int32_t Last>
    requires(!Index::includes(First, Last))
  T& operator[](subtype<First, Last>) = delete;  // a range not inside the array's: Index::checked()
  template <std::int32_t First, std::int32_t Last>
    requires(!Index::includes(First, Last))
  const T& operator[](subtype<First, Last>) const = delete;  // a range not inside the array's

  [[nodiscard]] static constexpr size_type size() noexcept { return extent; }
  [[nodiscard]] static constexpr size_type max_size() noexcept { return extent; }
  [[nodiscard]] static constexpr bool empty() noexcept { return false; }

  [[nodiscard]] constexpr T* data() noexcept { return elements; }
  [[nodiscard]] constexpr const T* data() const noexcept { return elements; }
  [[nodiscard]] constexpr T* begin() noexcept { return elements; }
  [[nodiscard]] constexpr const T* begin() const noexcept { return elements; }
  [[nodiscard]] constexpr const T* cbegin() const noexcept { return elements; }
  [[nodiscard]] constexpr T* end() noexcept { return elements + extent; }
  [[nodiscard]] constexpr const T* end() const noexcept { return elements + extent; }
  [[nodiscard]] constexpr const T* cend() const noexcept { return elements + extent; }

  // The elements at the first and the last bound.
  [[nodiscard]] constexpr T& front() noexcept { return elements[0]; }
  [[nodiscard]] constexpr const T& front() const noexcept { return elements[0]; }
  [[nodiscard]] constexpr T& back() noexcept { return elements[extent - 1]; }
  [[nodiscard]] constexpr const T& back() const noexcept { return elements[extent - 1]; }

  // An indexed loop, not a range-for one: Clang 19 finds the range-for
  // loop of this header and the same loop in the module subtypes different
  // definitions, and then refuses a unit that includes this header before
  // it imports the module.
  constexpr void fill(const T& value) {
    for (size_type at = 0; at < extent; ++at) {
      elements[at] = value;
    }
  }

  constexpr void swap(array& other) noexcept(std::is_nothrow_swappable_v<T>) {
    for (size_type at = 0; at < extent; ++at) {
      using std::swap;
      swap(elements[at], other.elements[at]);
    }
  }
  friend constexpr void swap(array& left, array& right) noexcept(std::is_nothrow_swappable_v<T>) {
    left.swap(right);
  }

  // == and <=> compare element by element, as std::array compares (below).

  template <typename Element>
  class each;

  // Each element with its index, first bound first:
  // `for (auto [index, element] : a.indexed())`, where index is an Index
  // and element refers to the element.
  [[nodiscard]] constexpr each<T> indexed() noexcept { return each<T>{elements}; }
  [[nodiscard]] constexpr each<const T> indexed() const noexcept { return each<const T>{elements}; }
};

// What indexed() gives: a range of entries, each an index and a reference to
// its element, made as they are read.
template <typename T, bounded Index>
template <typename Element>
class array<T, Index>::each {
 public:
  struct entry {
    Index index;
    Element&
        element;  // NOLINT(cppcoreguidelines-avoid-const-or-ref-data-members): the element itself
  };

  class iterator {
   public:
    using value_type = entry;
    using difference_type = std::ptrdiff_t;

    constexpr iterator() noexcept = default;

    [[nodiscard]] constexpr entry operator*() const noexcept { return entry{*index_, *at_}; }
    constexpr iterator& operator++() noexcept {
      ++index_;
      ++at_;
      return *this;
    }
    constexpr iterator operator++(int) noexcept {
      const iterator before = *this;
      ++*this;
      return before;
    }
    [[nodiscard]] friend constexpr bool operator==(iterator left, iterator right) noexcept {
      return left.at_ == right.at_;
    }

   private:
    friend each;
    constexpr iterator(typename Index::values::iterator index, Element* at) noexcept
        : index_{index}, at_{at} {}

    typename Index::values::iterator index_{};
    Element* at_ = nullptr;
  };

  [[nodiscard]] constexpr iterator begin() const noexcept {
    return iterator{Index::range().begin(), elements_};
  }
  [[nodiscard]] constexpr iterator end() const noexcept {
    return iterator{Index::range().end(), elements_ + extent};
  }
  [[nodiscard]] static constexpr size_type size() noexcept { return extent; }

 private:
  friend array;
  constexpr explicit each(Element* first) noexcept : elements_{first} {}

  Element* elements_;
};

// Structured bindings, as for std::array: get<I>(a) is the element I places
// after the first bound's.
template <std::size_t At, typename T, bounded Index>
[[nodiscard]] constexpr T& get(array<T, Index>& from) noexcept {
  static_assert(At < array<T, Index>::extent, "the array has no element there");
  return from.elements[At];
}
template <std::size_t At, typename T, bounded Index>
[[nodiscard]] constexpr const T& get(const array<T, Index>& from) noexcept {
  static_assert(At < array<T, Index>::extent, "the array has no element there");
  return from.elements[At];
}
template <std::size_t At, typename T, bounded Index>
[[nodiscard]] constexpr T&& get(array<T, Index>&& from) noexcept {
  static_assert(At < array<T, Index>::extent, "the array has no element there");
  return std::move(from).elements[At];
}
template <std::size_t At, typename T, bounded Index>
[[nodiscard]] constexpr const T&& get(const array<T, Index>&& from) noexcept {
  static_assert(At < array<T, Index>::extent, "the array has no element there");
  return std::move(from).elements[At];
}

// Element by element, first bound first, as std::array compares, where the
// elements compare. Templates beside the class rather than defaulted
// members, which the compiler would declare for each array type a program
// names, compared or not.
template <typename T, bounded Index>
  requires requires(const T& element) { static_cast<bool>(element == element); }
[[nodiscard]] constexpr bool operator==(const array<T, Index>& left, const array<T, Index>& right) {
  for (std::size_t at = 0; at < array<T, Index>::extent; ++at) {
    if (!(left.elements[at] == right.elements[at])) {
      return false;
    }
  }
  return true;
}
// The first elements that differ order the arrays; an array has at least
// one element, and the last one's order is the arrays' where all before it
// are equal.
template <typename T, bounded Index>
  requires requires(const T& element) { element <=> element; }
[[nodiscard]] constexpr auto operator<=>(const array<T, Index>& left,
                                         const array<T, Index>& right) {
  constexpr std::size_t last = array<T, Index>::extent - 1;
  for (std::size_t at = 0; at < last; ++at) {
    if (const auto order = left.elements[at] <=> right.elements[at]; std::is_neq(order)) {
      return order;
    }
  }
  return left.elements[last] <=> right.elements[last];
}

}  // namespace subtypes

// (The standard invites these specializations.)
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-std-namespace-modification)
template <typename T, subtypes::bounded Index>
struct std::tuple_size<subtypes::array<T, Index>>
    : std::integral_constant<std::size_t, subtypes::array<T, Index>::extent> {};
template <std::size_t At, typename T, subtypes::bounded Index>
struct std::tuple_element<At, subtypes::array<T, Index>> {
  static_assert(At < subtypes::array<T, Index>::extent, "the array has no element there");
  using type = T;
};
// NOLINTEND(cert-dcl58-cpp,bugprone-std-namespace-modification)

#endif
#endif
