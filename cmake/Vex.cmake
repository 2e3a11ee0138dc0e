# Helpers shared by every folder of the project.

# vex_platform_library(NAME SOURCES... [DEPENDS libs...])
# A stand-in library of the platform: lib<NAME>.so with its public headers in include/.
function(vex_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vex_test(NAME SOURCES... [DEPENDS libs...])
# A GoogleTest executable registered with CTest, one CTest entry per test case.
function(vex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VEX_MODULES_DIR=${VEX_MODULES_DIR}")
endfunction()

# vex_benchmark(NAME SOURCES... [DEPENDS libs...])
# A Google Benchmark executable; CTest runs it once, briefly, as a smoke test.
function(vex_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.000001)
  set_tests_properties(${name}.smoke PROPERTIES LABELS benchmark)
endfunction()
