# The add-in's layers, bottom first. A subsystem builds only on subsystems below
# it, so no two of them can depend on each other. `ide` stands beside the add-in:
# it may use QZ_IDE_USES, and nothing in the add-in may use it.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)  # functions keep the policies of where they are defined
endif()
set(QZ_LAYERS platform errors util vbide settings codemodel generator linenumbers tidy commands ui host)
set(QZ_IDE_USES platform errors util vbide)

# Fails unless every entry of the DEPENDS list of `name` lies below it, and every
# #include "x/..." in a file under src/name names name itself or one of its DEPENDS.
function(qz_check_layers root name)  # ARGN: the DEPENDS list
  list(FIND QZ_LAYERS ${name} own)
  if(own EQUAL -1 AND NOT name STREQUAL "ide")
    message(FATAL_ERROR "${name} has no place in the layers (${QZ_LAYERS}, bottom first): add it to cmake/layers.cmake")
  endif()
  foreach(dep ${ARGN})
    list(FIND QZ_LAYERS ${dep} rank)
    if(name STREQUAL "ide")
      if(NOT dep IN_LIST QZ_IDE_USES)
        message(FATAL_ERROR "ide may not use ${dep}: it builds only on ${QZ_IDE_USES}")
      endif()
    elseif(rank EQUAL -1 OR NOT rank LESS own)
      message(FATAL_ERROR "${name} may not use ${dep}: the layers are ${QZ_LAYERS}, bottom first")
    endif()
  endforeach()
  file(GLOB_RECURSE files ${root}/src/${name}/*.h ${root}/src/${name}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT used STREQUAL name AND NOT used IN_LIST ARGN)
        file(RELATIVE_PATH shown ${root} ${f})
        message(FATAL_ERROR "${shown} includes ${used}/, which ${name} does not build on "
                            "(${name} uses: ${ARGN}; the layers, bottom first: ${QZ_LAYERS})")
      endif()
    endforeach()
  endforeach()
endfunction()

# Script mode, for the check at every build and for its tests:
#   cmake -DROOT=dir -DUSES="name:dep,dep|name2:..." -P cmake/layers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "|" ";" entries "${USES}")
  foreach(entry ${entries})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    set(deps "")
    if(entry MATCHES ":(.+)$")
      string(REPLACE "," ";" deps "${CMAKE_MATCH_1}")
    endif()
    get_filename_component(root "${ROOT}" ABSOLUTE)
    qz_check_layers(${root} ${name} ${deps})
  endforeach()
endif()
