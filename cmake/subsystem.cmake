# qz_platform_sources(LIST)
# Keeps the sources of the platform being built for: a file named *_windows.cpp
# (or *_windows_test.cpp) serves the Windows build only, *_posix.cpp (and those
# listed in QZ_POSIX_ONLY_SOURCES) every other build.
set(QZ_POSIX_ONLY_SOURCES
    src/platform/posix.cpp
    src/platform/posix_folder_lock.cpp
    src/platform/posix_interruptions.cpp
    tests/errors/crash_filter_test.cpp
    tests/platform/profile_file_test.cpp
    tests/ide/files_test.cpp)
function(qz_platform_sources list)
  set(kept ${${list}})
  if(WIN32)
    list(FILTER kept EXCLUDE REGEX "_posix(_test)?\\.cpp$")
    foreach(file ${QZ_POSIX_ONLY_SOURCES})
      list(REMOVE_ITEM kept ${CMAKE_SOURCE_DIR}/${file})
    endforeach()
  else()
    list(FILTER kept EXCLUDE REGEX "_windows(_test)?\\.cpp$")
  endif()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()

# qz_subsystem(NAME [DEPENDS dep...])
# One static library per folder of src/, from the sources found there, and one
# test program from tests/NAME when that folder holds tests. Static libraries
# may depend on each other both ways; CMake repeats them on the link line.
function(qz_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp
                                      ${CMAKE_SOURCE_DIR}/src/${name}/*/*.cpp)
  qz_platform_sources(sources)
  if(sources)
    add_library(qz_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(qz_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(qz_${name} ${scope} ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(qz_${name} ${scope} qz_${dep})
  endforeach()

  if(QZ_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
    qz_platform_sources(tests)
    if(tests)
      add_executable(test_${name} ${tests})
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_definitions(test_${name} PRIVATE QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                      QZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
      target_link_libraries(test_${name} PRIVATE qz_${name} qz_settings qz_ide GTest::gtest GTest::gtest_main GTest::gmock)
      add_test(NAME ${name} COMMAND test_${name})
      set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()
