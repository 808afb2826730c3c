# Fails when a source file includes a folder above its own layer. Run from `make test` (ctest):
#   cmake -DROOT=<source dir> -P scripts/check_layers.cmake
# The layers, each using only those listed for it:
#   core/                                   nothing outside core/
#   autopilot/, approach/                   core/ and themselves
#   panel/model/                            itself only (the toolkit-neutral controls)
#   panel/                                  core/, autopilot/, approach/, panel/model/
#   deck/                                   all of the above
#   batch/, view/, app/               deck/ and below; app/ and batch/ may use the view,
#                                           app/ the batch tool's commands (to play a script)
#   sweep/                                  batch/, the view and below
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "set ROOT to the source directory")
endif()

set(allowed_core "core")
set(allowed_autopilot "core;autopilot")
set(allowed_approach "core;approach")
set(allowed_panel_model "panel/model")
set(allowed_panel "core;autopilot;approach;panel/model;panel")
set(allowed_deck "core;autopilot;approach;panel/model;panel;deck")
set(allowed_script "core;autopilot;approach;panel/model;panel;deck;script")
set(allowed_view "core;autopilot;approach;panel/model;panel;deck;view")
set(allowed_batch "core;autopilot;approach;panel/model;panel;deck;script;view;batch")
set(allowed_app "core;autopilot;approach;panel/model;panel;deck;script;view;app")
set(allowed_sweep "core;autopilot;approach;panel/model;panel;deck;script;view;sweep")

# The layer of a path relative to ROOT, or "" for folders outside the layering.
function(layer_of path out)
  set(layer "")
  foreach(candidate panel/model core autopilot approach panel deck script view batch app sweep)
    string(LENGTH "${candidate}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${candidate}/")
      set(layer ${candidate})
      break()
    endif()
  endforeach()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/core/* ${ROOT}/autopilot/* ${ROOT}/approach/* ${ROOT}/panel/* ${ROOT}/deck/*
     ${ROOT}/script/* ${ROOT}/view/* ${ROOT}/batch/* ${ROOT}/app/* ${ROOT}/sweep/*)
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")

set(violations 0)
foreach(source ${sources})
  layer_of(${source} from)
  string(REPLACE "/" "_" key "${from}")
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" target "${line}")
    layer_of(${target} to)
    if(to STREQUAL "")
      continue()
    endif()
    if(NOT to IN_LIST allowed_${key})
      message(SEND_ERROR "${source} includes ${target}: ${from}/ may not use ${to}/")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layering")
endif()
message(STATUS "layering holds over ${checked} files")
