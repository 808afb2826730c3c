# Shows the layering check can fail: plants one mistake at a time in a small tree shaped like
# the project's, and expects the check to fail naming it, and only it; the tree as it is must
# pass.
#   cmake -DCHECKER=scripts/check_layers.cmake -DWORK=<scratch folder> -P catches_mistakes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT CHECKER OR NOT WORK)
  message(FATAL_ERROR "set CHECKER to the layering check and WORK to a scratch folder")
endif()

# Trees are written as lines: "> FILE" adds the lines after it to FILE, "@ FILE -> TARGET"
# makes FILE a symbolic link to TARGET.
#
# The clean tree: each layer using what it may (relative includes too), the pictures modules
# using Qt and view/, readable variables, a commented-out link, and a test folder using
# anything (it is outside the check).
set(clean_tree [=[
> CMakeLists.txt
include_directories(${CMAKE_SOURCE_DIR})
add_library(fd_settings INTERFACE)
> core/CMakeLists.txt
add_library(fd_core STATIC units.cpp)
target_link_libraries(fd_core PUBLIC fd_settings)
# target_link_libraries(fd_core PUBLIC fd_deck)
target_include_directories(fd_core PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
> core/units.h
#pragma once
#include <cmath>
> core/units.cpp
#include "units.h"
#include <vector>
> autopilot/CMakeLists.txt
add_library(fd_autopilot STATIC modes.cpp)
set(libs fd_core)
target_link_libraries(fd_autopilot PUBLIC ${libs})
> autopilot/modes.cpp
#include "core/units.h"
> panel/model/CMakeLists.txt
file(GLOB sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_library(fd_controls STATIC ${sources})
> panel/model/caption.h
#include <string>
> panel/CMakeLists.txt
add_library(fd_panel STATIC refresh.cpp)
target_link_libraries(fd_panel PUBLIC fd_controls fd_autopilot)
> panel/refresh.cpp
#include "model/caption.h"
#include "../autopilot/modes.cpp"
> deck/CMakeLists.txt
add_library(fd_deck STATIC sim.cpp)
target_link_libraries(fd_deck PUBLIC fd_panel)
> deck/sim.h
#pragma once
#include "core/units.h"
> flights/CMakeLists.txt
add_library(fd_flights STATIC flight_file.cpp)
target_link_libraries(fd_flights PUBLIC fd_deck)
> flights/flight_file.h
#pragma once
#include "deck/sim.h"
> flights/flight_file.cpp
#include "flight_file.h"
> names/CMakeLists.txt
add_library(fd_names STATIC names.cpp)
target_link_libraries(fd_names PUBLIC fd_deck)
> names/names.h
#pragma once
#include "../deck/sim.h"
> names/names.cpp
#include "names/names.h"
> script/CMakeLists.txt
add_library(fd_script STATIC tokenizer.cpp)
target_link_libraries(fd_script PUBLIC fd_flights fd_names fd_deck)
> script/tokenizer.cpp
# include <deck/sim.h>
#include "flights/flight_file.h"
#include "names/names.h"
> view/CMakeLists.txt
add_library(fd_view STATIC look.cpp)
target_link_libraries(fd_view PUBLIC fd_deck Qt6::Widgets)
> view/panel_window.h
#include <QWidget>
#include "deck/sim.h"
> view/look.cpp
#include <QtGui/QColor>
> batch/CMakeLists.txt
add_library(fd_batch STATIC batch_main.cpp)
target_link_libraries(fd_batch PUBLIC fd_script)
add_library(fd_batch_pictures STATIC pictures.cpp)
target_link_libraries(fd_batch_pictures PUBLIC fd_batch fd_view)
add_executable(flightdeck-batch main.cpp)
target_link_libraries(flightdeck-batch PRIVATE fd_batch_pictures)
> batch/batch_main.cpp
#include "script/tokenizer.cpp"
> batch/main.cpp
#include "batch/pictures.h"
> batch/pictures.h
#pragma once
> batch/pictures.cpp
#include <QApplication>
#include "pictures.h"
#include "view/panel_window.h"
> app/CMakeLists.txt
add_library(fd_app STATIC main.cpp)
target_link_libraries(fd_app PUBLIC fd_view fd_script Qt6::Svg)
> app/main.cpp
#include <QApplication>
#include "view/panel_window.h"
#include "script/tokenizer.cpp"
> sweep/CMakeLists.txt
add_library(fd_sweep STATIC plan.cpp)
target_link_libraries(fd_sweep PUBLIC fd_script)
add_library(fd_sweep_map STATIC envelope.cpp pictures.cpp)
target_link_libraries(fd_sweep_map PUBLIC fd_sweep fd_view Qt6::Charts)
> sweep/plan.cpp
#include "deck/sim.h"
> sweep/main.cpp
#include "sweep/pictures.h"
> sweep/pictures.h
#pragma once
> sweep/envelope.h
#include <QImage>
> sweep/pictures.cpp
#include "sweep/envelope.h"
#include "view/panel_window.h"
> tests/CMakeLists.txt
target_link_libraries(fd_core PUBLIC Qt6::Test)
> tests/window_test.cpp
#include <QTest>
#include "view/panel_window.h"
]=])

# The mistakes: "! WHAT THE CHECK MUST SAY", then what to add to the clean tree.
set(mistakes [=[
! core/units.h includes deck/sim.h: core/ may not use deck/
> core/units.h
#include <deck/sim.h>
! core/units.h includes deck/sim.h: core/ may not use deck/
> core/units.h
/* why */ %:include_next <deck/sim.h>
! autopilot/modes.cpp includes ../deck/sim.h (deck/sim.h): autopilot/ may not use deck/
> autopilot/modes.cpp
#include "../deck/sim.h"
! core/units.cpp includes sim.h (deck/sim.h): core/ may not use deck/
> CMakeLists.txt
include_directories(deck)
> core/units.cpp
#include "sim.h"
! core/units.cpp includes sim.h (deck/sim.h): core/ may not use deck/
@ core/sim.h -> ../deck/sim.h
> core/units.cpp
#include "sim.h"
! panel/model/caption.h includes ../refresh.h (panel/refresh.h): panel/model/ may not use panel/
> panel/model/caption.h
  #  include "../refresh.h"
! panel/refresh.cpp includes QString: panel/ may not use Qt
> panel/refresh.cpp
#include <QString>
! batch/batch_main.cpp includes view/panel_window.h: batch/ may not use view/
> batch/batch_main.cpp
#include "view/panel_window.h"
! script/tokenizer.cpp includes view/look.h: script/ may not use view/
> script/tokenizer.cpp
#include "view/look.h"
! view/look.cpp includes script/tokenizer.h: view/ may not use script/
> view/look.cpp
#include "script/tokenizer.h"
! deck/sim.h includes flights/flight_file.h: deck/ may not use flights/
> deck/sim.h
#include "flights/flight_file.h"
! flights/flight_file.cpp includes script/tokenizer.h: flights/ may not use script/
> flights/flight_file.cpp
#include "script/tokenizer.h"
! view/look.cpp includes flights/flight_file.h: view/ may not use flights/
> view/look.cpp
#include "flights/flight_file.h"
! deck/CMakeLists.txt: fd_deck links fd_flights: deck/ may not use flights/
> deck/CMakeLists.txt
target_link_libraries(fd_deck PUBLIC fd_flights)
! flights/flight_file.h includes names/names.h: flights/ may not use names/
> flights/flight_file.h
#include "names/names.h"
! names/names.cpp includes ../flights/flight_file.h (flights/flight_file.h): names/ may not use flights/
> names/names.cpp
#include "../flights/flight_file.h"
! names/names.cpp includes script/tokenizer.h: names/ may not use script/
> names/names.cpp
#include "script/tokenizer.h"
! names/CMakeLists.txt: fd_names links fd_flights: names/ may not use flights/
> names/CMakeLists.txt
target_link_libraries(fd_names PRIVATE fd_flights)
! sweep/plan.cpp includes batch/pictures.h: sweep/ may not use batch/
> sweep/plan.cpp
#include "batch/pictures.h"
! sweep/main.cpp includes sweep/envelope.h: only the pictures modules' files may include it
> sweep/main.cpp
#include "sweep/envelope.h"
! deck/sim.h includes tests/window_test.cpp: deck/ may not use tests/
> deck/sim.h
#include "tests/window_test.cpp"
! core/units.h includes FD_HEADER: an include of a macro
> core/units.h
#include FD_HEADER
! deck/CMakeLists.txt: fd_core links fd_deck: core/ may not use deck/
> deck/CMakeLists.txt
target_link_libraries(fd_core PUBLIC fd_deck)
! deck/CMakeLists.txt: fd_deck links Qt6::Core: deck/ may not use Qt
> deck/CMakeLists.txt
target_link_libraries(fd_deck PUBLIC Qt6::Core)
! script/CMakeLists.txt: fd_script links fd_view: script/ may not use view/
> script/CMakeLists.txt
set(more fd_deck)
list(APPEND more fd_view)
target_link_libraries(fd_script PUBLIC ${more})
! sweep/CMakeLists.txt: fd_sweep links ${FD_EXTRA}, which the check cannot read
> sweep/CMakeLists.txt
target_link_libraries(fd_sweep PUBLIC ${FD_EXTRA})
! core/CMakeLists.txt: fd_core links fd_parts: core/ may not use deck/
> core/CMakeLists.txt
add_library(fd_parts ALIAS fd_deck)
target_link_libraries(fd_core PUBLIC fd_parts)
! batch/CMakeLists.txt: batch/ links fd_view: batch/ may not use view/
> batch/CMakeLists.txt
link_libraries(fd_view)
! core/CMakeLists.txt: fd_core uses deck/sim.cpp: core/ may not use deck/
> core/CMakeLists.txt
target_sources(fd_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../deck/sim.cpp)
! core/CMakeLists.txt: fd_core uses fd_deck: core/ may not use deck/
> core/CMakeLists.txt
TARGET_SOURCES(fd_core PRIVATE $<$<BOOL:ON>:$<TARGET_OBJECTS:fd_deck>>)
! core/CMakeLists.txt: core/ uses deck/*.cpp: core/ may not use deck/
> core/CMakeLists.txt
file(GLOB_RECURSE more ../deck/*.cpp)
! core/CMakeLists.txt: core/ uses deck: core/ may not use deck/
> core/CMakeLists.txt
add_compile_options(-I${CMAKE_SOURCE_DIR}/deck)
]=])

# Adds the LINES (a list) to the tree in DIR.
function(plant dir lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^@ (.*) -> (.*)$")
      file(CREATE_LINK "${CMAKE_MATCH_2}" "${dir}/${CMAKE_MATCH_1}" SYMBOLIC)
    elseif(line MATCHES "^> (.*)$")
      set(file "${dir}/${CMAKE_MATCH_1}")
    else()
      file(APPEND "${file}" "${line}\n")
    endif()
  endforeach()
endfunction()

# Writes the clean tree in DIR, plus MISTAKE's lines; then runs the check on it. OK is whether
# it passed, OUTPUT what it printed.
function(check dir mistake ok output)
  file(REMOVE_RECURSE "${dir}")
  string(REPLACE "\n" ";" lines "${clean_tree}")
  plant("${dir}" "${lines}")
  plant("${dir}" "${mistake}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(${ok} TRUE PARENT_SCOPE)
  else()
    set(${ok} FALSE PARENT_SCOPE)
  endif()
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# The trees lie in a folder named like a target, so a path read as a target's name shows.
set(trees "${WORK}/fd_deck")
set(failures "")
check("${trees}/clean" "" ok output)
if(NOT ok OR NOT output MATCHES "layering holds over")
  list(APPEND failures "the clean tree should pass:\n${output}")
endif()

string(REPLACE "\n" ";" lines "${mistakes}")
set(count 0)
set(mistake "")
list(APPEND lines "! end")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^! (.*)$")
    list(APPEND mistake "${line}")
    continue()
  endif()
  set(next "${CMAKE_MATCH_1}")
  if(mistake)
    math(EXPR count "${count} + 1")
    check("${trees}/mistake_${count}" "${mistake}" ok output)
    string(FIND "${output}" "${expected}" at)
    # Only that: a mistake that also trips another rule would hide a false alarm.
    if(ok OR at EQUAL -1 OR NOT output MATCHES " 1 use\\(s\\) against")
      list(APPEND failures "mistake ${count} should fail with \"${expected}\" alone:\n${output}")
    endif()
  endif()
  set(expected "${next}")
  set(mistake "")
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the layering check passes the clean tree and catches all ${count} mistakes")
