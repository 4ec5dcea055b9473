# cmake -DBUILD_DIR=... -DWORK_DIR=... -DWITH_APP=0|1 -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${home})

# Installed by a builder whose umask lets everyone write: what is installed
# must not take that over.
execute_process(COMMAND sh -c "umask 000 && exec \"$0\" --install \"$1\" --prefix \"$2\""
    ${CMAKE_COMMAND} ${BUILD_DIR} ${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}):\n${out}${err}")
endif()
execute_process(COMMAND find ${prefix} -perm /022 OUTPUT_VARIABLE writable)
if(writable)
  fail("installed writable by group or others (umask 000):\n${writable}")
endif()

set(expected
  bin/tallimo-cli
  share/tallimo/kamo000.dat share/tallimo/kamo001.dat share/tallimo/kamo002.dat
  share/man/man1/tallimo-cli.1)
if(WITH_APP)
  list(APPEND expected bin/tallimo share/applications/tallimo.desktop
    share/icons/hicolor/scalable/apps/tallimo.svg share/tallimo/mirnov.htm
    share/man/man1/tallimo.1)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tallimo.png)
  endforeach()
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${prefix}/${path})
    fail("not installed: ${path}")
  endif()
endforeach()
# Nothing but the installed layout: no chart beside the executables, so the
# tool must find them through ../share/tallimo.
file(GLOB stray ${prefix}/bin/*.dat)
if(stray)
  fail("chart files installed beside the programs: ${stray}")
endif()

# Runs the installed tool with a home of its own; its output in `var`.
function(run_cli var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/.config
      QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
      ${prefix}/bin/tallimo-cli ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("tallimo-cli ${ARGN} failed (${status}):\n${out}${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# A book in the oldest layout (47 empty name and balance pairs) brought to
# the current layout, then converted to a sole proprietor's book: the
# conversion takes the account names from the installed chart files, and
# fails when they cannot be found.
string(REPEAT "\r\n\r\n" 47 pairs)
file(WRITE ${home}/old "${pairs}[zubrikaEnd]\r\n")
run_cli(ignored migrate ${home}/old ${home}/book)
run_cli(checked check ${home}/book)
if(NOT checked MATCHES "Ver800")
  fail("check does not name the current layout:\n${checked}")
endif()
run_cli(ignored convert ${home}/book ${home}/individual --to individual)
run_cli(checked check ${home}/individual)
if(NOT checked MATCHES "Ver801")
  fail("the converted book is not a sole proprietor's:\n${checked}")
endif()
run_cli(balance trial-balance ${home}/individual)
if(NOT balance MATCHES "\n00現金,")
  fail("the trial balance has no account names from the chart:\n${balance}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(WITH_APP AND DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/tallimo.desktop
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    fail("desktop-file-validate:\n${out}${err}")
  endif()
endif()

# The Debian package, built the same way: no folder or file in it may be
# writable by group or others.
find_program(DPKG_DEB dpkg-deb)
if(DPKG_DEB AND EXISTS ${BUILD_DIR}/CPackConfig.cmake)
  set(package_dir ${WORK_DIR}/package)
  execute_process(
    COMMAND sh -c "umask 000 && exec cpack -G DEB --config \"$0\" -B \"$1\""
      ${BUILD_DIR}/CPackConfig.cmake ${package_dir}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("cpack failed (${status}):\n${out}${err}")
  endif()
  file(GLOB debs ${package_dir}/*.deb)
  if(NOT debs)
    fail("cpack made no package:\n${out}${err}")
  endif()
  execute_process(COMMAND ${DPKG_DEB} -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("dpkg-deb -c failed (${status})")
  endif()
  string(REGEX MATCHALL "(^|\n)[-d]....w[^\n]*|(^|\n)[-d].......w[^\n]*" loose "${listing}")
  if(loose)
    fail("package entries writable by group or others (umask 000):${loose}")
  endif()
endif()
