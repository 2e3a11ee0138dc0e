# Helpers shared by every folder of the project.

# vex_platform_library(NAME SOURCES... [DEPENDS libs...])
# A stand-in library of the platform: lib<NAME>.so with its public headers in include/.
function(vex_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vex_precompiled_headers(${name} vex_pch_code)
endfunction()

# Precompiled headers (VEX_PRECOMPILE_HEADERS on): the heavy headers are compiled once per kind
# of target, by a host target of that kind, and every target of the kind starts its sources
# from the host's copy. A target's flags must then match its host's where GCC checks them
# (optimisation, sanitizers, position-independence); where they do not, GCC reads the headers
# as text instead and -Winvalid-pch says so.
#  - vex_pch_tests: gtest, for the test executables;
#  - vex_pch_session: gtest, json and the session test base with the engine headers it
#    includes, for the test executables that act as a user of a session (those that link
#    session_testsupport);
#  - vex_pch_code: the standard library's common headers, for the platform's libraries, the
#    modules and the code compiled into them.
set(VEX_PCH_STANDARD_HEADERS <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <cwchar> <functional> <iterator> <limits> <map> <memory> <numbers>
    <optional> <set> <sstream> <string> <string_view> <unordered_map> <unordered_set> <utility>
    <vector>)

function(vex_precompiled_header_hosts)
  if(NOT VEX_PRECOMPILE_HEADERS)
    return()
  endif()
  add_executable(vex_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pchhost.cpp)
  target_link_libraries(vex_pch_tests PRIVATE GTest::gtest nlohmann_json::nlohmann_json)
  vex_test_compile_options(vex_pch_tests)
  target_precompile_headers(vex_pch_tests PRIVATE <gtest/gtest.h>)
  add_executable(vex_pch_session ${PROJECT_SOURCE_DIR}/cmake/pchhost.cpp)
  target_link_libraries(vex_pch_session PRIVATE session_testsupport GTest::gtest)
  vex_test_compile_options(vex_pch_session)
  target_precompile_headers(vex_pch_session PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <shell/sessiontest.h>)
  add_library(vex_pch_code OBJECT ${PROJECT_SOURCE_DIR}/cmake/pchhost.cpp)
  target_precompile_headers(vex_pch_code PRIVATE ${VEX_PCH_STANDARD_HEADERS})
endfunction()

# vex_precompiled_headers(TARGET HOST): TARGET's sources start from HOST's precompiled headers.
function(vex_precompiled_headers target host)
  if(VEX_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# The tests' own code (assertion and json templates, most of the compile) needs none of the
# build's optimisation and compiles a third faster without; the code under test keeps it.
# Under the sanitizers it is checked by AddressSanitizer alone: UBSan's checks of gtest's
# templates cost a third of the compile and add nothing over the code under test, which keeps
# both (the executables still link both runtimes for it).
function(vex_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
  if(VEX_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined)
  endif()
endfunction()

# The test executables whose whole run takes longest under the sanitizers (minutes on one
# core), each split into this many parts (NAME=PARTS) that CTest runs side by side.
set(VEX_TEST_PARTS shapeinfo_tests=8 reshaper_tests=4 shapepen_tests=4 gauging_tests=2 selector_tests=2
  shell_tests=4 shell_fuzz=3)

# vex_test(NAME SOURCES... [DEPENDS libs...])
# A GoogleTest executable registered with CTest twice: one entry per test case (label "case",
# what the test presets run, so `ctest -R Suite.Test` picks one), and one entry that runs the
# whole executable in one process (label "whole", what the ci-* presets run: a process per case
# costs more than most cases, ten times more under the sanitizers). An executable named in
# VEX_TEST_PARTS runs whole as that many processes instead (NAME.part1of4 ...), each a shard of
# its cases.
function(vex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(VEX_UNITY_BUILD OR VEX_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  vex_test_compile_options(${name})
  if(session_testsupport IN_LIST ARG_DEPENDS)
    vex_precompiled_headers(${name} vex_pch_session)
  else()
    vex_precompiled_headers(${name} vex_pch_tests)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS case ENVIRONMENT "VEX_MODULES_DIR=${VEX_MODULES_DIR}")
  set(parts 1)
  foreach(entry ${VEX_TEST_PARTS})
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(parts ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(parts EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS whole ENVIRONMENT "VEX_MODULES_DIR=${VEX_MODULES_DIR}")
    return()
  endif()
  math(EXPR last "${parts} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${name}.part${number}of${parts} COMMAND ${name})
    set_tests_properties(${name}.part${number}of${parts} PROPERTIES LABELS whole
      ENVIRONMENT "VEX_MODULES_DIR=${VEX_MODULES_DIR};GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# vex_module_tests(MODULE [DEPENDS libs...] [MODULES targets...] [DEFINITIONS defs...])
# A module's tests (tests/*.cpp, with their fixtures beside them) as MODULE_tests: linked with
# the session and its test support and the libraries named; built after the module, the
# drafting resource library and the other modules (and drawshell) they start at run time.
# The tests drive the built module through the registry, never by linking its sources; they
# read the module's ids header, so the module's folder is on their include path.
function(vex_module_tests module)
  cmake_parse_arguments(ARG "" "" "DEPENDS;MODULES;DEFINITIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  vex_test(${module}_tests SOURCES ${sources} DEPENDS session session_testsupport ${ARG_DEPENDS})
  add_dependencies(${module}_tests ${module} ${ARG_MODULES} resources_2d)
  target_include_directories(${module}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  if(ARG_DEFINITIONS)
    target_compile_definitions(${module}_tests PRIVATE ${ARG_DEFINITIONS})
  endif()
endfunction()

# vex_benchmark(NAME SOURCES... [DEPENDS libs...] [MODULES targets...])
# A Google Benchmark executable; CTest runs it once, briefly, as a smoke test, with
# VEX_BENCH_SMOKE set so that sizes given through benchsupport::Sizes take only the smallest.
# MODULES: the modules and resource libraries it starts at run time, built before it and
# found through VEX_MODULES_DIR. With VEX_BENCHMARKS off there is no such target or test
# (code that adds to a benchmark asks if(TARGET NAME)).
# Benchmarks reach the size list (platform/benchsupport, nothing but Google Benchmark) and the
# drawings that drawcore's benchmarks fill documents with (platform/drawcore/bench/include,
# drawcore::bench), each from the layer it belongs to.
function(vex_benchmark name)
  if(NOT VEX_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;MODULES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(vex_benchmarks ${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/benchsupport/include
                                             ${PROJECT_SOURCE_DIR}/platform/drawcore/bench/include)
  add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.000001)
  set_tests_properties(${name}.smoke PROPERTIES LABELS benchmark ENVIRONMENT "VEX_BENCH_SMOKE=1")
  if(ARG_MODULES)
    add_dependencies(${name} ${ARG_MODULES})
    set_property(TEST ${name}.smoke APPEND PROPERTY ENVIRONMENT "VEX_MODULES_DIR=${VEX_MODULES_DIR}")
  endif()
endfunction()

# vex_unity_forgets_source_path(TARGET)
# A source of the system's own code names the path its failures are reported at as the macro
# VEX_SOURCE_PATH (cmdframe/cmdreport.h). Its target's unity source forgets it after each
# source, so that the sources can share one unity source and a source that reports without
# defining its own fails to compile instead of reporting at its neighbour's path.
function(vex_unity_forgets_source_path target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_AFTER_INCLUDE "#undef VEX_SOURCE_PATH")
endfunction()

# vex_object_library(NAME SOURCES... [DEPENDS libs...])
# Code that several modules compile in: each module that links it carries its own copy
# and its own static data (built with hidden visibility like the modules themselves).
function(vex_object_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  vex_precompiled_headers(${name} vex_pch_code)
  vex_unity_forgets_source_path(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vex_module(NAME EXTENSION SOURCES... [OBJECTS objlibs...] [DEPENDS libs...] [OUTPUT_DIR dir])
# A module of the system (NAME.EXTENSION, e.g. shapepen.dcx) in the modules folder. Only
# symbols marked VEX_DLLEXPORT are visible; -Bsymbolic binds the module to its own statics.
function(vex_module name ext)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;OBJECTS;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${VEX_MODULES_DIR})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  vex_precompiled_headers(${name} vex_pch_code)
  vex_unity_forgets_source_path(${name})
  if(ARG_OUTPUT_DIR STREQUAL VEX_MODULES_DIR)
    add_dependencies(drawshell_runtime ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_OBJECTS} ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".${ext}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  if(NOT VEX_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
