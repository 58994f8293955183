# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DSOURCE=<sources> -DWORK=<dir> -DPYTHON=<python3> -DGENERATOR=<generator>
#       -DCOMPILER=<c++> -P future_changelog.cmake
#
# A copy of the sources whose latest changelog entry is dated a day after
# this machine's present time is refused at configure, in words that say
# so; the same copy dated as it is stands beside it in the suite's own
# build, which configured.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
copy_sources("${SOURCE}" "${WORK}/sources")
set(changelog "${WORK}/sources/packaging/changelog.in")
run_or_fail("date the latest changelog entry a day ahead" OUTPUT dated COMMAND "${PYTHON}" -c [[
import datetime, email.utils, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
ahead = email.utils.format_datetime(
    datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=1))
# The first trailer is the latest entry's: its date follows two spaces.
text, count = re.subn(r"^( -- [^\n]*>  ).*$", lambda m: m.group(1) + ahead, text, count=1,
                      flags=re.M)
if count != 1:
    sys.exit("no trailer line in " + path)
open(path, "w", encoding="utf-8").write(text)
print(ahead, end="")
]] "${changelog}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}/sources" -B "${WORK}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" -DSUBTYPES_BUILD_TESTS=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " words "${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "a changelog entry dated ${dated} configured:\n${output}")
endif()
string(REPLACE "+" "[+]" pattern "${dated}")
if(NOT words MATCHES "latest entry is dated ${pattern}, which is still to come by this machine's clock")
  message(FATAL_ERROR "a changelog entry dated ${dated} was refused, but not for its date:\n${output}")
endif()
