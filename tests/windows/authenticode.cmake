# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
#
# cmake -DBUILD=<build tree> -DUNSIGNED=<the shipped program> -DWORK=<dir> -P authenticode.cmake
#
# Signs the Windows program as the build's install signs it for a release
# (cmake/Packaging.cmake), with a code-signing certificate of a certificate
# authority made here alone, into WORK/shipped/subtypes.exe; then holds it
# to what Windows and a user check: osslsigncode verifies its signature
# against that authority, and not against another; the program without its
# signature is UNSIGNED, byte for byte; and the install refuses a
# certificate without its key, saying so.
include("${CMAKE_CURRENT_LIST_DIR}/../shared/common.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
find_program(OPENSSL openssl REQUIRED)
find_program(OSSLSIGNCODE osslsigncode REQUIRED)

run_or_fail("make a certificate authority"
  COMMAND "${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=subtypes test authority"
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
    -keyout "${WORK}/authority.key" -out "${WORK}/authority.pem")
run_or_fail("make another"
  COMMAND "${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=another authority"
    -keyout "${WORK}/other.key" -out "${WORK}/other.pem")
run_or_fail("make a signer's request"
  COMMAND "${OPENSSL}" req -newkey rsa:2048 -nodes -subj "/CN=subtypes test signer"
    -keyout "${WORK}/signer.key" -out "${WORK}/signer.csr")
file(WRITE "${WORK}/signer.ext"
  "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
run_or_fail("certify the signer for code signing"
  COMMAND "${OPENSSL}" x509 -req -days 30 -in "${WORK}/signer.csr" -CA "${WORK}/authority.pem"
    -CAkey "${WORK}/authority.key" -CAcreateserial -extfile "${WORK}/signer.ext"
    -out "${WORK}/signer.pem")
file(READ "${WORK}/signer.pem" signer)
file(READ "${WORK}/authority.pem" authority)
file(WRITE "${WORK}/chain.pem" "${signer}${authority}")

function(install_program prefix)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCMAKE_INSTALL_COMPONENT=program
      -DCMAKE_INSTALL_DO_STRIP=1 "-DCMAKE_INSTALL_PREFIX=${prefix}" ${ARGN}
      -P "${BUILD}/cmake_install.cmake"
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(status "${status}" PARENT_SCOPE)
  set(log "${log}" PARENT_SCOPE)
endfunction()

install_program("${WORK}/shipped" "-DSUBTYPES_AUTHENTICODE_CERTIFICATE=${WORK}/chain.pem"
  "-DSUBTYPES_AUTHENTICODE_KEY=${WORK}/signer.key")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install did not sign the program (status ${status}):\n${log}")
endif()
set(signed "${WORK}/shipped/subtypes.exe")

execute_process(COMMAND "${OSSLSIGNCODE}" verify -CAfile "${WORK}/authority.pem" -in "${signed}"
  RESULT_VARIABLE status OUTPUT_VARIABLE verified ERROR_VARIABLE verified)
if(NOT status EQUAL 0 OR NOT verified MATCHES "\nSignature verification: ok\n")
  problem("the signed program does not verify against its authority (status ${status}):\n${verified}")
else()
  message(STATUS "osslsigncode verify, against the test's authority:\n${verified}")
endif()
execute_process(COMMAND "${OSSLSIGNCODE}" verify -CAfile "${WORK}/other.pem" -in "${signed}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  problem("the signed program verifies against another authority")
endif()
execute_process(COMMAND "${OSSLSIGNCODE}" remove-signature -in "${signed}" -out "${WORK}/removed.exe"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE removed)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/removed.exe" "${UNSIGNED}"
  RESULT_VARIABLE differs)
if(NOT status EQUAL 0 OR NOT differs EQUAL 0)
  problem("the signed program, its signature removed, is not the shipped program: ${removed}")
endif()

install_program("${WORK}/refused" "-DSUBTYPES_AUTHENTICODE_CERTIFICATE=${WORK}/chain.pem")
if(status EQUAL 0 OR NOT log MATCHES "needs both a certificate and its key")
  problem("the install with a certificate and no key did not refuse it, saying why (status ${status}):\n${log}")
endif()
fail_on_problems("the Windows program, signed as a release signs it:")
