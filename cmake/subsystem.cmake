# qz_platform_sources(LIST)
# Keeps the sources of the platform being built for: a file named *_windows.cpp
# (or *_windows_test.cpp) serves the Windows build only, *_posix.cpp (or
# *_posix_test.cpp) every other build.
function(qz_platform_sources list)
  set(kept ${${list}})
  if(WIN32)
    list(FILTER kept EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER kept EXCLUDE REGEX "_windows(_test)?\\.cpp$")
  endif()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# qz_gtests(TARGET PREFIX): one CTest entry per test of a GoogleTest program. A
# cross build's programs cannot be asked for their tests while building, so
# there each program is one entry (scripts/test-windows runs them under Wine).
function(qz_gtests target prefix)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${prefix} COMMAND ${target})
    set_tests_properties(${prefix} PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${target} TEST_PREFIX ${prefix}. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# qz_subsystem(NAME [DEPENDS dep...] [TESTS_USE subsystem...])
# One static library per folder of src/, from the sources found there, and one
# test program from tests/NAME when that folder holds tests. DEPENDS names what
# the folder's code includes, all of it below NAME in the layers (checked here
# and at every build). TESTS_USE names higher subsystems the tests drive NAME with.
function(qz_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TESTS_USE" ${ARGN})
  qz_check_layers(${CMAKE_SOURCE_DIR} ${name} ${ARG_DEPENDS})
  string(REPLACE ";" "," deps "${ARG_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY QZ_LAYER_USES "${name}:${deps}")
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
      list(TRANSFORM ARG_TESTS_USE PREPEND qz_ OUTPUT_VARIABLE tests_use)
      add_executable(test_${name} ${tests})
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_definitions(test_${name} PRIVATE QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                      QZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
      target_link_libraries(test_${name} PRIVATE qz_${name} ${tests_use} qz_settings qz_ide qz_test_generator
                                                  GTest::gtest GTest::gtest_main)
      qz_gtests(test_${name} ${name})
    endif()
  endif()
endfunction()

# The configure step checks the layers once; this target checks them again at
# every build, because an edited #include line does not re-run configure.
function(qz_layers_target)
  get_property(uses GLOBAL PROPERTY QZ_LAYER_USES)
  string(REPLACE ";" "|" uses "${uses}")
  add_custom_target(qz_layers ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DUSES=${uses}" -P ${CMAKE_SOURCE_DIR}/cmake/layers.cmake
    COMMENT "Checking the add-in's layers" VERBATIM)
endfunction()
