# GoogleTest and GoogleMock as the targets GTest::gtest, GTest::gtest_main, GTest::gmock and
# GTest::gmock_main. A native build takes Debian's built libraries; a cross-compiled build
# compiles Debian's googletest sources with its own compiler and run time, since the
# machine's libraries are for the machine, not for the target.

set(TORVEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources, for a cross-compiled build (Debian package googletest)")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

if(NOT EXISTS ${TORVEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${TORVEL_GOOGLETEST_SOURCE}: "
    "install Debian's googletest package")
endif()
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: the tests' warnings, fatal in CI, are about our code, not about GoogleTest's.
# The sources name their targets GTest::gtest and so on themselves.
add_subdirectory(${TORVEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
  EXCLUDE_FROM_ALL SYSTEM)

# The test programs run through the emulator (Wine), so their tests are listed when CTest
# runs, with the emulator started, instead of after each link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
