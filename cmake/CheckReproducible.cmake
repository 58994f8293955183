# cmake -DSOURCE=<dir> -DBUILD=<dir> -DWORK=<dir> -DGENERATOR=<generator> -DPROGRAM=<file>
#       [-DSETTINGS=<variable=value;...>] -P CheckReproducible.cmake
#
# Builds the program a second time, and nothing else, from a copy of the
# sources in another folder (so that every path differs, even in length),
# configured with SETTINGS, and fails unless it comes out byte for byte the
# same as PROGRAM, the program of the build tree BUILD, both as built and as
# installed (stripped) by the component `program`.
cmake_minimum_required(VERSION 3.25)
set(copy "${WORK}/elsewhere/sources")
set(build "${copy}/build")
file(REMOVE_RECURSE "${WORK}")
foreach(entry IN ITEMS CMakeLists.txt LICENSE README.md cmake packaging src)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${copy}")
endforeach()

# Runs a command and fails, showing what it printed, unless it succeeds.
function(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot ${what}:\n${log}")
  endif()
endfunction()

set(definitions -DSUBTYPES_BUILD_TESTS=OFF)
foreach(setting IN LISTS SETTINGS)
  list(APPEND definitions "-D${setting}")
endforeach()
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(target "${PROGRAM}" NAME_WE)
run_or_fail("configure the second build"
  "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G "${GENERATOR}" ${definitions})
run_or_fail("build the second build" "${CMAKE_COMMAND}" --build "${build}" --target "${target}")

# Both installed, a second apart, so that anything stamped with the current
# time differs.
run_or_fail("install the first build"
  "${CMAKE_COMMAND}" --install "${BUILD}" --component program --strip
  --prefix "${WORK}/installed/first")
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
run_or_fail("install the second build"
  "${CMAKE_COMMAND}" --install "${build}" --component program --strip
  --prefix "${WORK}/installed/second")

# what, first, second: each file of the first build beside its twin.
set(pairs "${name}" "${PROGRAM}" "${build}/bin/${name}")
file(GLOB_RECURSE installed RELATIVE "${WORK}/installed/first" "${WORK}/installed/first/*")
if(NOT installed)
  message(FATAL_ERROR "the first build installs no program")
endif()
foreach(file IN LISTS installed)
  list(APPEND pairs "${file} (installed)" "${WORK}/installed/first/${file}"
                    "${WORK}/installed/second/${file}")
endforeach()

set(report)
while(pairs)
  list(POP_FRONT pairs what first second)
  file(SHA256 "${first}" first_sum)
  if(EXISTS "${second}")
    file(SHA256 "${second}" second_sum)
  else()
    set(second_sum "(missing)")
  endif()
  if(NOT first_sum STREQUAL second_sum)
    message(FATAL_ERROR "two builds of ${what} differ:\n"
                        "  ${first_sum}  ${first}\n  ${second_sum}  ${second}")
  endif()
  string(APPEND report "\n  ${first_sum}  ${what}")
endwhile()
message(STATUS "the same from both source folders:${report}")
