# The Windows build: one self-contained executable per program (the C and C++
# runtimes and winpthreads linked in), Windows 10 APIs, and the header-only
# libraries and GoogleTest taken from the build machine's Debian packages.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)

# CLI11, nlohmann-json and dtl are headers only: the host's copies serve as they
# are, reached through links so that the rest of /usr/include stays out of sight.
set(QZ_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QZ_HOST_HEADERS})
foreach(dir CLI nlohmann dtl)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${QZ_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${QZ_HOST_HEADERS})

if(QZ_TESTS)
  # Debian's googletest sources, built here with the cross compiler.
  set(QZ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QZ_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # It names its targets GTest::gtest, GTest::gtest_main and GTest::gmock itself.
  foreach(lib gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -w) # not ours to keep free of warnings
  endforeach()
endif()
