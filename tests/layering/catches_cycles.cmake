# Shows the include-cycle check can fail: plants one circle at a time in a small tree shaped
# like the project's, and expects the check to fail naming it, and only it; the tree as it is
# must pass.
#   cmake -DCHECKER=scripts/check_include_cycles.cmake -DWORK=<scratch folder> -P catches_cycles.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT CHECKER OR NOT WORK)
  message(FATAL_ERROR "set CHECKER to the include-cycle check and WORK to a scratch folder")
endif()

# Trees are written as lines: "> FILE" adds the lines after it to FILE, "@ FILE -> TARGET"
# makes FILE a symbolic link to TARGET.
#
# The clean tree: headers and sources including down only (quoted, angled, relative, a name
# beside the file), system headers, a unit of a header alone, tests including anything, and
# circles where the check does not look: a build folder and a hidden one.
set(clean_tree [=[
> core/units.h
#pragma once
#include <cmath>
> core/units.cpp
#include "units.h"
#include <vector>
> deck/sim.h
#pragma once
#include "core/units.h"
> deck/sim.cpp
#include "deck/sim.h"
#include "deck/steps.h"
> deck/steps.h
#pragma once
#include <core/units.h>
> deck/steps.cpp
#include "steps.h"
#include "../core/units.h"
> deck/observer.h
#pragma once
> script/runner.h
#include "deck/sim.h"
#include "deck/observer.h"
> script/runner.cpp
#include "script/runner.h"
#include "script/commands.h"
> script/commands.h
#include "deck/sim.h"
> tests/sim_test.cpp
#include "script/runner.h"
#include "deck/steps.h"
> tests/fixture.h
#include "deck/sim.h"
> build/CMakeCache.txt
> build/gen/a.h
#include "b.h"
> build/gen/b.h
#include "a.h"
> .cache/a.h
#include "b.h"
> .cache/b.h
#include "a.h"
]=])

# The circles: "! WHAT THE CHECK MUST SAY", then what to add to the clean tree.
set(mistakes [=[
! include cycle: deck/sim -> deck/steps -> deck/sim
> deck/steps.h
#include "deck/sim.h"
! include cycle: core/units -> deck/sim -> core/units
> core/units.cpp
#include "../deck/sim.h"
! include cycle: core/units -> deck/steps -> core/units
> core/units.h
#include <deck/steps.h>
! include cycle: deck/observer -> script/runner -> deck/observer
> deck/observer.h
  #  include "script/runner.h"
! include cycle: script/commands -> script/runner -> script/commands
> script/commands.h
#include "runner.h"
! include cycle: deck/sim -> deck/steps -> script/commands -> deck/sim
> deck/steps.cpp
#include "script/commands.h"
! include cycle: tests/fixture -> tests/sim_test -> tests/fixture
> tests/sim_test.cpp
#include "fixture.h"
> tests/fixture.h
#include "tests/sim_test.cpp"
! include cycle: core/units -> deck/sim -> core/units
@ core/sim.h -> ../deck/sim.h
> core/units.cpp
#include "sim.h"
]=])

# Adds the LINES (a list) to the tree in DIR.
function(plant dir lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^@ (.*) -> (.*)$")
      file(CREATE_LINK "${CMAKE_MATCH_2}" "${dir}/${CMAKE_MATCH_1}" SYMBOLIC)
    elseif(line MATCHES "^> (.*)$")
      set(file "${dir}/${CMAKE_MATCH_1}")
      file(APPEND "${file}" "")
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

set(trees "${WORK}")
set(failures "")
check("${trees}/clean" "" ok output)
if(NOT ok OR NOT output MATCHES "no include cycle among")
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
    string(FIND "${output}" "${expected}\n" at)
    # Only that: a mistake that also ties another circle would hide a false alarm.
    if(ok OR at EQUAL -1 OR NOT output MATCHES " 1 include cycle\\(s\\)")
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
message(STATUS "the include-cycle check passes the clean tree and catches all ${count} circles")
