// Compiled with STORES defined as a sequence of statements on `count`,
// `number` and a base-type parameter `runtime`, all inside a constant
// expression. Each case says whether those statements must compile.
#include "program.hpp"

#include <cstdint>

namespace {

constexpr bool probe([[maybe_unused]] std::int32_t runtime) {
  [[maybe_unused]] indextype count;
  [[maybe_unused]] numbertype number;
  STORES;
  return true;
}

static_assert(probe(5));

}  // namespace
