# qz_subsystem(NAME [DEPENDS dep...])
# One static library per folder of src/, from the sources found there, and one
# test program from tests/NAME when that folder holds tests. Static libraries
# may depend on each other both ways; CMake repeats them on the link line.
function(qz_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp
                                      ${CMAKE_SOURCE_DIR}/src/${name}/*/*.cpp)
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
