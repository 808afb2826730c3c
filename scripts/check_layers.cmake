# Fails when code uses a layer it may not, or Qt where it may not. Run by the ctest `layering`:
#   cmake -DROOT=<source dir> -P scripts/check_layers.cmake
#
# The layers (folders), each using only itself and those listed for it:
#   core/                 nothing else (plain C++20)
#   autopilot/, approach/ core/
#   panel/model/          nothing else (the toolkit-neutral controls)
#   panel/                core/, autopilot/, approach/, panel/model/
#   deck/                 all of the above
#   flights/, names/      deck/ and below, side by side
#   script/               flights/, names/, deck/ and below
#   view/                 deck/ and below (not flights/, names/ or script/)
#   batch/, sweep/        script/ and below
#   classroom/            script/ and below (the instructor's server, hub and page)
#   app/                  view/, classroom/, script/ and below
#   python/               sweep/, script/ and below (the Python module; nothing uses it)
# Any other top-level folder (tests/, bench/, ...) is outside the layers, and none may use it.
#
# Qt belongs to view/, classroom/ and app/, and to the pictures modules: the files and targets listed in
# picture_files and picture_targets below, which may also use view/. Each module is reached
# through a header that is not on the list (batch/pictures.h, sweep/pictures.h,
# sweep/envelope_main.h), so stays free of Qt and the view; and only a listed file may include
# a listed file, so neither leaks into the rest of batch/ or sweep/.
#
# Includes (layers/includes.cmake): every #include in the layers' C++ files, resolved as the
# compiler would. Links (layers/links.cmake): what each project target links, builds and
# searches, as the CMake files say. Each reader's comment says how.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "set ROOT to the source directory")
endif()
file(REAL_PATH "${ROOT}" ROOT)

# panel/model before panel: the first prefix that matches names the layer.
set(layers core autopilot approach panel/model panel deck flights names script view batch classroom
    app sweep python)
set(may_use_core core)
set(may_use_autopilot core autopilot)
set(may_use_approach core approach)
set(may_use_panel/model panel/model)
set(may_use_panel core autopilot approach panel/model panel)
set(may_use_deck ${may_use_panel} deck)
set(may_use_flights ${may_use_deck} flights)
set(may_use_names ${may_use_deck} names)
set(may_use_script ${may_use_deck} flights names script)
set(may_use_view ${may_use_deck} view)
set(may_use_batch ${may_use_script} batch)
set(may_use_sweep ${may_use_script} sweep)
set(may_use_classroom ${may_use_script} classroom)
set(may_use_app ${may_use_script} view classroom app)
set(may_use_python ${may_use_script} sweep python)
set(qt_layers view classroom app)
set(picture_files
    batch/pictures.cpp
    sweep/pictures.cpp sweep/envelope.h sweep/envelope.cpp sweep/envelope_main.cpp)
set(picture_targets fd_batch_pictures fd_sweep_map)
# Folders whose CMake files are not read: the tests', benchmarks' and fuzzer's, and this one.
set(unread_folders tests bench fuzz scripts)

set(violations "")
function(violation text)
  list(APPEND violations "${text}")
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# The layer of PATH (relative to ROOT): its layer folder, the name of any other top-level
# folder (a layer nobody may use), or "" for the root's own files and paths outside the root.
function(layer_of path out)
  set(${out} "" PARENT_SCOPE)
  if(path MATCHES "^(\\.\\.|/)")
    return()
  endif()
  foreach(layer IN LISTS layers)
    if("${path}/" MATCHES "^${layer}/")
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(path MATCHES "^([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    if(IS_DIRECTORY "${ROOT}/${folder}")
      set(${out} "${folder}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# ABSOLUTE relative to ROOT ("../..." outside it), symbolic links followed when it exists: a
# link into another folder counts as that folder.
function(project_path absolute out)
  cmake_path(SET path NORMALIZE "${absolute}")
  if(EXISTS "${path}")
    file(REAL_PATH "${path}" path)
  endif()
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE relative)
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# Whether code of LAYER (a pictures module's when PICTURES) may use OTHER, a layer or "Qt".
function(may_use layer pictures other out)
  set(allowed ${may_use_${layer}})
  if(pictures OR layer IN_LIST qt_layers)
    list(APPEND allowed Qt)
  endif()
  if(pictures)
    list(APPEND allowed view)
  endif()
  if(other IN_LIST allowed)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Links first: they give the include folders the includes are searched in.
include(${CMAKE_CURRENT_LIST_DIR}/layers/links.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/layers/includes.cmake)

list(LENGTH violations violation_count)
if(violation_count GREATER 0)
  foreach(text IN LISTS violations)
    message("${text}")
  endforeach()
  message(FATAL_ERROR "${violation_count} use(s) against the layering")
endif()
message(STATUS "layering holds over ${source_count} C++ files (${include_count} includes) "
               "and ${cmake_file_count} CMake files (${link_count} links)")
