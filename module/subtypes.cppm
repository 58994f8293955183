// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The named module subtypes: `import subtypes;` gives a program what the
// headers of include/subtypes/ give it, from those headers themselves:
// every name they declare in namespace subtypes, but for subtypes::detail
// (REFERENCE.md lists them), and their specializations of the standard's
// templates. The tests hold the export below to those names.
//
// The global module fragment takes the standard headers that the headers
// need (SUBTYPES_STANDARD_HEADERS_ONLY), so that the standard library stays
// the global module's, as in any other translation unit. The headers' own
// declarations (SUBTYPES_OWN_DECLARATIONS_ONLY) then come in the module's
// purview, but in extern "C++": they belong to the global module too, so
// that a translation unit may include a header beside the import and meet
// the same entities, and they are reachable from every importer, the
// specializations of the standard's templates among them (from the global
// module fragment they would be discarded, since nothing in the purview
// names them). The export names the library's names; subtypes::detail
// stays unexported.
module;

#define SUBTYPES_STANDARD_HEADERS_ONLY
#include <subtypes/array.hpp>
#include <subtypes/format.hpp>
#include <subtypes/limits.hpp>
#include <subtypes/optional.hpp>
#include <subtypes/ranges.hpp>
#undef SUBTYPES_STANDARD_HEADERS_ONLY

export module subtypes;

// Quoted: Clang warns of an #include <...> in the purview, which would
// attach what it declares to the module subtypes; extern "C++" does not.
// The class first: the others name it, and include nothing here.
#define SUBTYPES_OWN_DECLARATIONS_ONLY
extern "C++" {
#include "subtypes/subtype.hpp"

#include "subtypes/array.hpp"
#include "subtypes/format.hpp"
#include "subtypes/limits.hpp"
#include "subtypes/optional.hpp"
#include "subtypes/ranges.hpp"
}
#undef SUBTYPES_OWN_DECLARATIONS_ONLY

export namespace subtypes {
using subtypes::array;
using subtypes::bounded;
using subtypes::bounds;
using subtypes::from_chars;
using subtypes::get;
using subtypes::integer;
using subtypes::is_subtype_v;
using subtypes::nonnumber;
using subtypes::operator%;
using subtypes::operator*;
using subtypes::operator+;
using subtypes::operator-;
using subtypes::operator/;
using subtypes::operator<=>;
using subtypes::operator==;
using subtypes::operator>>;
using subtypes::optional;
using subtypes::source;
using subtypes::subtype;
using subtypes::to_chars;
}  // namespace subtypes
