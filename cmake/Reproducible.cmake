# Reproducible builds: the same sources give the same programs, byte for
# byte, wherever they lie and whenever they are built. This module owns every
# path and every time stamp that the build writes into what it makes.
#
#   - Paths are written relative to the source and build folders
#     (-ffile-prefix-map), for every target.
#   - The one time stamp that a tool writes into a program, the link time in
#     a Windows image's header, is SUBTYPES_SOURCE_DATE_EPOCH: the
#     environment's SOURCE_DATE_EPOCH when the build was first configured,
#     or, when that was not set, none at all (0).
#   - Stripping rewrites a Windows image's header and would stamp it with
#     the current time, so every install gives strip the same time stamp.
#
# reproducible_case(<name> <target>)
#   Registers the test <name>: a second build of <target> from a copy of the
#   sources in another folder gives the same bytes, as built and as
#   installed (tests/checks/reproducible.cmake).
set(SUBTYPES_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE STRING
  "Seconds since 1970 to stamp the Windows programs with (default: the environment's SOURCE_DATE_EPOCH, else none)")

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
  if(WIN32)
    if(SUBTYPES_SOURCE_DATE_EPOCH STREQUAL "")
      add_link_options("LINKER:--no-insert-timestamp")
    else()
      # The linker takes the time stamp from its environment.
      set(stamped "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${SUBTYPES_SOURCE_DATE_EPOCH}")
      set(CMAKE_C_LINKER_LAUNCHER "${stamped}")
      set(CMAKE_CXX_LINKER_LAUNCHER "${stamped}")
    endif()
  endif()
endif()

if(WIN32)
  set(epoch "${SUBTYPES_SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    set(epoch 0)
  endif()
  install(CODE "set(ENV{SOURCE_DATE_EPOCH} \"${epoch}\")" ALL_COMPONENTS)
endif()

function(reproducible_case name target)
  set(settings "CMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}" "CMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
    "SUBTYPES_STATIC_PIE=${SUBTYPES_STATIC_PIE}"
    "SUBTYPES_SOURCE_DATE_EPOCH=${SUBTYPES_SOURCE_DATE_EPOCH}")
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND settings "CMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
  endif()
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${PROJECT_SOURCE_DIR}"
      "-DBUILD=${PROJECT_BINARY_DIR}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/reproducible"
      "-DGENERATOR=${CMAKE_GENERATOR}"
      "-DPROGRAM=$<TARGET_FILE:${target}>" "-DSETTINGS=${settings}"
      -P "${PROJECT_SOURCE_DIR}/tests/checks/reproducible.cmake")
endfunction()
