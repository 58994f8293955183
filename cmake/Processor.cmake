# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# SUBTYPES_PROCESSOR: the processor the C++ compiler targets with the flags
# given, as the compiler's own macros say: x86_64, i386, or empty for any
# other. The Linux program's entry (src/CMakeLists.txt) and the packages'
# processor (Packaging.cmake) follow it, never a guess from the pointer size
# CMake detected, which flags that keep CMake's own test program from
# linking (-fno-pie) leave empty.
include(CheckCXXSourceCompiles)
block(SCOPE_FOR VARIABLES PROPAGATE SUBTYPES_PROCESSOR)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)  # compiled, not linked
  check_cxx_source_compiles("#if !defined(__x86_64__) || defined(__ILP32__)
#error not x86-64
#endif
int main() {}" SUBTYPES_TARGETS_X86_64)
  check_cxx_source_compiles("#ifndef __i386__
#error not 32-bit x86
#endif
int main() {}" SUBTYPES_TARGETS_I386)
  if(SUBTYPES_TARGETS_X86_64)
    set(SUBTYPES_PROCESSOR x86_64)
  elseif(SUBTYPES_TARGETS_I386)
    set(SUBTYPES_PROCESSOR i386)
  else()
    set(SUBTYPES_PROCESSOR "")
  endif()
endblock()
