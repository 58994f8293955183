#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""What many subtypes cost a program's build and its size, beside plain ints.

bench/scale.py [--include DIR] [--compilers CXX,...] [--counts N,...] [--repeat K]

Generates, for each count N, a translation unit of N distinct subtypes, each
used as a program ordinarily uses one (a checked store, a widening store, a
comparison, a loop over range(), an array indexed by it filled in a loop;
no arithmetic of its own, which is checked where ints' is not),
and the same unit written by hand with ints (the check an if and an abort)
and, where Boost's headers are installed, with SafeNumerics'
safe_signed_range; and, as a control, through the barest class template
those uses need (written in the unit: one widening constructor, the
conversion, checked() calling one out-of-line failure, a range whose
iterator has *, ++ and ==, an array with operator[]), which shows the part
of the cost that any class template of two bounds pays for them, whatever
else it declares; with a Clang that builds named modules, the subtypes'
unit also through `import subtypes;` (the module compiled once beforehand,
as a build reuses it). Each unit is compiled with -O2 K times, the runs
interleaved, and linked into a program with main() calling every function.
Prints, as Markdown, the median compile time and the compiler's peak
memory of each, their ratios to ints, and each program's text (code and
constants, as size(1) counts it). The library is read from DIR (default
the sources' include/), and its module from module/ beside DIR, so that
another version can be measured alike.
Figures only: nothing here passes or fails.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.dirname(HERE)


def subtype_uses(count, namespace):
    """The N subtypes and their uses, through namespace's subtype and array."""
    lines = [f"using wide = {namespace}::subtype<0, 1000>;"]
    for i in range(count):
        last = 10 + i
        lines.append(f"""using s{i} = {namespace}::subtype<1, {last}>;
std::int32_t use{i}(std::int32_t raw) {{
  const s{i} a = s{i}::checked(raw);
  const wide w = a;
  std::int32_t sum = a < {5 + i % 5} ? 1 : 0;
  for (const s{i} v : s{i}::range()) {{ sum += v; }}
  {namespace}::array<std::int32_t, s{i}> values{{}};
  for (const s{i} v : s{i}::range()) {{ values[v] = v; }}
  return sum + values[a] + std::int32_t{{w}};
}}""")
    return "\n".join(lines + [main(count)])


def subtypes_unit(count, imported):
    head = ("import subtypes;\n#include <cstdint>\n" if imported else
            "#include <subtypes/array.hpp>\n#include <subtypes/subtype.hpp>\n#include <cstdint>\n")
    return head + "\n" + subtype_uses(count, "subtypes")


BARE_CLASS = """#include <cstdint>
#include <cstdlib>
namespace bare {
[[noreturn, gnu::cold, gnu::noinline]] inline void refused(std::int32_t) { std::abort(); }
template <std::int32_t First, std::int32_t Last>
class subtype {
 public:
  static constexpr std::int32_t first = First;
  static constexpr std::int32_t last = Last;
  constexpr subtype() noexcept = default;
  template <std::int32_t F, std::int32_t L>
  constexpr subtype(subtype<F, L> narrower) noexcept : value_{narrower} {}
  constexpr operator std::int32_t() const noexcept { return value_; }
  static constexpr subtype checked(std::int32_t value) noexcept {
    if (value < First || value > Last) { refused(value); }
    subtype admitted;
    admitted.value_ = value;
    return admitted;
  }
  struct iterator {
    std::int32_t at;
    constexpr subtype operator*() const noexcept { subtype value; value.value_ = at; return value; }
    constexpr iterator& operator++() noexcept { ++at; return *this; }
    friend constexpr bool operator==(iterator, iterator) noexcept = default;
  };
  struct values {
    constexpr iterator begin() const noexcept { return {First}; }
    constexpr iterator end() const noexcept { return {Last + 1}; }
  };
  static constexpr values range() noexcept { return {}; }
 private:
  std::int32_t value_ = First;
};
template <typename T, typename Index>
struct array {
  T elements[Index::last - Index::first + 1];
  constexpr T& operator[](Index at) noexcept { return elements[std::int32_t{at} - Index::first]; }
};
}  // namespace bare
"""


def bare_unit(count):
    """The subtypes' uses, through the bare class instead of the library."""
    return BARE_CLASS + subtype_uses(count, "bare")


def ints_unit(count):
    lines = ["#include <cstdint>\n#include <cstdlib>"]
    for i in range(count):
        last = 10 + i
        lines.append(f"""std::int32_t use{i}(std::int32_t raw) {{
  if (raw < 1 || raw > {last}) {{ std::abort(); }}
  const std::int32_t a = raw;
  const std::int32_t w = a;
  std::int32_t sum = a < {5 + i % 5} ? 1 : 0;
  for (std::int32_t v = 1; v <= {last}; ++v) {{ sum += v; }}
  std::int32_t values[{last}] = {{}};
  for (std::int32_t v = 1; v <= {last}; ++v) {{ values[v - 1] = v; }}
  return sum + values[a - 1] + w;
}}""")
    return "\n".join(lines + [main(count)])


def safe_unit(count):
    lines = ["#include <boost/safe_numerics/safe_integer_range.hpp>\n#include <array>\n"
             "#include <cstdint>",
             "using wide = boost::safe_numerics::safe_signed_range<0, 1000>;"]
    for i in range(count):
        last = 10 + i
        lines.append(f"""using s{i} = boost::safe_numerics::safe_signed_range<1, {last}>;
std::int32_t use{i}(std::int32_t raw) {{
  const s{i} a = raw;
  const wide w = a;
  std::int32_t sum = a < {5 + i % 5} ? 1 : 0;
  for (std::int32_t v = 1; v <= {last}; ++v) {{ sum += v; }}
  std::array<std::int32_t, {last}> values{{}};
  for (std::int32_t v = 1; v <= {last}; ++v) {{ values[v - 1] = v; }}
  return sum + values[static_cast<std::int32_t>(a) - 1] + static_cast<std::int32_t>(w);
}}""")
    return "\n".join(lines + [main(count)])


def main(count):
    calls = "".join(f"  total += use{i}(argc);\n" for i in range(count))
    return f"int main(int argc, char**) {{\n  std::int32_t total = 0;\n{calls}  return total & 1;\n}}\n"


def measure(command):
    """Wall time and the compiler's peak memory (its largest process), of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"scale: {' '.join(command)} failed:\n{process.stderr.read().decode()}")
    return elapsed, usage.ru_maxrss / 1024


def text_size(program):
    out = subprocess.run(["size", "-B", program], capture_output=True, text=True, check=True)
    return int(out.stdout.splitlines()[1].split()[0])


def module_flags(compiler, include, work):
    """With a Clang that builds named modules, the flags that import subtypes."""
    if "clang" not in os.path.basename(compiler):
        return None
    # The module of the same version as the headers: its interface beside them.
    interface = os.path.join(os.path.dirname(include), "module", "subtypes.cppm")
    bmi = os.path.join(work, "subtypes.pcm")
    run = subprocess.run([compiler, "-std=c++20", "-O2", f"-I{include}", "--precompile",
                          interface, "-o", bmi], capture_output=True, text=True)
    return [f"-fmodule-file=subtypes={bmi}", bmi] if run.returncode == 0 else None


def run(compiler, include, counts, repeat, work):
    flags = ["-std=c++20", "-O2", f"-I{include}"]
    imported = module_flags(compiler, include, work)
    safe = os.path.isdir("/usr/include/boost/safe_numerics")
    rows = []
    for count in counts:
        units = {"ints": (ints_unit(count), []), "subtypes": (subtypes_unit(count, False), [])}
        if imported:
            units["import"] = (subtypes_unit(count, True), imported)
        if safe:
            units["SafeNumerics"] = (safe_unit(count), [])
        units["bare class"] = (bare_unit(count), [])
        commands = {}
        for name, (text, extra) in units.items():
            source = os.path.join(work, f"{name}_{count}.cpp")
            with open(source, "w", encoding="utf-8") as file:
                file.write(text)
            # The module's own file is for the link; compiling takes its flag alone.
            compile_flags = [flag for flag in extra if flag.startswith("-f")]
            commands[name] = [compiler, *flags, *compile_flags, "-c", source,
                              "-o", source[:-4] + ".o"]
            link_inputs = [flag for flag in extra if not flag.startswith("-f")]
            link = [compiler, *flags, *compile_flags, source, *link_inputs,
                    "-o", source[:-4]]
            subprocess.run(link, check=True, capture_output=True)
            commands[name + " size"] = text_size(source[:-4])
        times = {name: [] for name in units}
        peaks = {name: 0.0 for name in units}
        for _ in range(repeat):
            for name in units:  # interleaved, so that the machine's drift falls on all
                elapsed, peak = measure(commands[name])
                times[name].append(elapsed)
                peaks[name] = max(peaks[name], peak)
        rows.append((count, {name: (statistics.median(times[name]), peaks[name],
                                    commands[name + " size"]) for name in units}))
    return rows


def print_table(compiler, rows):
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
    print(f"\n{version.splitlines()[0]}, -O2, each unit compiled {ARGS.repeat} times, interleaved.\n")
    names = list(rows[0][1])
    header = "| subtypes | " + " | ".join(f"{name}: time, peak memory, text" for name in names) + " |"
    print(header)
    print("|---:|" + "---:|" * len(names))
    for count, figures in rows:
        ints_time, ints_peak, ints_size = figures["ints"]
        cells = []
        for name in names:
            seconds, peak, size = figures[name]
            if name == "ints":
                cells.append(f"{seconds:.3f} s, {peak:.0f} MB, {size} B")
            else:
                cells.append(f"{seconds:.3f} s ({seconds / ints_time:.2f}x), {peak:.0f} MB "
                             f"({peak / ints_peak:.2f}x), {size} B ({size / ints_size:.3f}x)")
        print(f"| {count} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--include", default=os.path.join(SOURCES, "include"))
    parser.add_argument("--compilers", default="g++,clang++")
    parser.add_argument("--counts", default="1,10,100,500")
    parser.add_argument("--repeat", type=int, default=5)
    ARGS = parser.parse_args()
    work = tempfile.mkdtemp(prefix="subtypes-scale-")
    try:
        for compiler in ARGS.compilers.split(","):
            if shutil.which(compiler):
                rows = run(compiler, os.path.abspath(ARGS.include),
                           [int(count) for count in ARGS.counts.split(",")], ARGS.repeat, work)
                print_table(compiler, rows)
    finally:
        shutil.rmtree(work)
