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

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}):\n${out}${err}")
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
