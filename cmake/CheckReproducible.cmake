# cmake -DSOURCE=<dir> -DWORK=<dir> -DGENERATOR=<generator> -DPROGRAM=<file>
#       [-DSETTINGS=<variable=value;...>] -P CheckReproducible.cmake
#
# Builds the program a second time, and nothing else, from a copy of the
# sources in another folder (so that every path differs, even in length),
# configured with SETTINGS, and fails unless it comes out byte for byte the
# same as PROGRAM.
cmake_minimum_required(VERSION 3.25)
set(copy "${WORK}/elsewhere/sources")
set(build "${copy}/build")
file(REMOVE_RECURSE "${WORK}")
foreach(entry IN ITEMS CMakeLists.txt LICENSE README.md cmake packaging src)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${copy}")
endforeach()

set(definitions -DSUBTYPES_BUILD_TESTS=OFF)
foreach(setting IN LISTS SETTINGS)
  list(APPEND definitions "-D${setting}")
endforeach()
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(target "${PROGRAM}" NAME_WE)
foreach(step IN ITEMS configure build)
  if(step STREQUAL "configure")
    set(command "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G "${GENERATOR}" ${definitions})
  else()
    set(command "${CMAKE_COMMAND}" --build "${build}" --target "${target}")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the second build failed to ${step}:\n${log}")
  endif()
endforeach()

file(SHA256 "${PROGRAM}" first)
file(SHA256 "${build}/bin/${name}" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two builds of ${name} differ:\n"
                      "  ${first}  ${PROGRAM}\n  ${second}  ${build}/bin/${name}")
endif()
message(STATUS "${name} is the same from both source folders: sha256 ${first}")
