# The passes read no process-wide value: the settings, the keyword tables and
# the IDE root reach them as arguments (the host passes the connection's).
# Fails on a file under src/<name> for each name in SUBSYSTEMS that includes
# settings/globals.h or names one of its values; a member of the same name
# ("style.g_sRoutine", "keywords->g_sOpeners", "&AddInContext::g_sRoutine") is
# no such value. The files in EXEMPT (paths under src/) are where the context
# and the connection's values are defined, and are not read.
#   cmake -DROOT=dir -DSUBSYSTEMS="codemodel,settings" -DEXEMPT="settings/context.h" -P cmake/process_wide.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" subsystems "${SUBSYSTEMS}")
string(REPLACE "," ";" exempt "${EXEMPT}")
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(value "(^|[^.>A-Za-z0-9_])(g_VBInst|g_[si][A-Z][A-Za-z]*|g_keywordTables|m_vOverride|CurrentHandlerStyle|CurrentFormatStyle)([^A-Za-z0-9_]|$)")
foreach(name ${subsystems})
  file(GLOB_RECURSE files ${ROOT}/src/${name}/*.h ${ROOT}/src/${name}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH shown ${ROOT} ${f})
    file(RELATIVE_PATH underSrc ${ROOT}/src ${f})
    if(underSrc IN_LIST exempt)
      continue()
    endif()
    file(STRINGS ${f} lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "//.*$" "" code "${line}")
      # A pointer to the context's member names the member, as "context.g_sRoutine" does.
      string(REPLACE "AddInContext::" "AddInContext." code "${code}")
      if(code MATCHES "#[ \t]*include[ \t]*\"settings/globals.h\"")
        message(FATAL_ERROR "${shown} includes settings/globals.h: ${name} takes the settings, the keyword "
                            "tables and the IDE root as arguments, not as process-wide values")
      endif()
      if(code MATCHES "${value}")
        string(STRIP "${code}" code)
        message(FATAL_ERROR "${shown} reads the process-wide ${CMAKE_MATCH_2} (${code}): ${name} takes it "
                            "as an argument")
      endif()
    endforeach()
  endforeach()
endforeach()
