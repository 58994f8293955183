// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// std::print of a subtype, where the standard library has it: this file is
// compiled as C++23, the first standard with std::print.
#include <subtypes/format.hpp>   // IWYU pragma: keep ; std::formatter, where it is
#include <subtypes/subtype.hpp>  // IWYU pragma: keep ; used where std::print is

#include <gtest/gtest.h>

#include <version>  // IWYU pragma: keep ; __cpp_lib_print

#ifdef __cpp_lib_print
#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <print>
#include <string>
#endif

namespace {

TEST(Printing, StdPrintWritesTheValue) {
#ifdef __cpp_lib_print
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), &std::fclose};
  ASSERT_NE(file, nullptr);
  const subtypes::subtype<1, 100> number = 42;
  std::print(file.get(), "{} {:#x} {:>3}|", number, number, subtypes::subtype<1, 10>{7});
  std::println(file.get(), "{:+}", number);
  ASSERT_EQ(std::fseek(file.get(), 0, SEEK_SET), 0);
  std::array<char, 32> buffer{};
  const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
  EXPECT_EQ(std::string(buffer.data(), read), "42 0x2a   7|+42\n");
#else
  GTEST_SKIP() << "this standard library has no std::print";
#endif
}

}  // namespace
