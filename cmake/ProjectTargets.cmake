# Shared compile settings and helpers for the folders of the project.
#
# Results must not depend on the machine: no fast-math, no native tuning and
# no fused multiply-add contraction.

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  -ffp-contract=off
  -fno-fast-math)
# The dynamic-type check (vptr) is left out of the sanitizer build: it adds
# about a fifth to the compile time of a build that CI runs on two cores.
if(PCB_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
# The worker threads under ThreadSanitizer (scripts/test builds only the
# interaction tests this way). It does not mix with the other sanitizers.
if(PCB_TSAN)
  if(PCB_SANITIZE)
    message(FATAL_ERROR "PCB_TSAN and PCB_SANITIZE exclude each other")
  endif()
  target_compile_options(project_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=thread)
endif()

# The router's programs take their memory from jemalloc where it is
# installed: many threads allocate and free small objects (cells, search
# entries, items on board replicas), and glibc's allocator spent about a
# tenth of a routing pass's time (kit-dev, 2 passes on 2 threads: 6% less
# processor time and 18% less peak memory, the same board). Never under a
# sanitizer, which brings its own allocator.
find_library(PCB_JEMALLOC_LIBRARY NAMES jemalloc)
function(project_fast_allocator target)
  if(PCB_JEMALLOC_LIBRARY AND NOT PCB_SANITIZE AND NOT PCB_TSAN)
    # Kept when the program names none of its symbols itself.
    target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed ${PCB_JEMALLOC_LIBRARY} -Wl,--pop-state)
  endif()
endfunction()

# Test programs compile their sources in batches: each test source spends
# most of its compile time on the same GoogleTest and project headers, so a
# batch of them costs little more than one (measured: four sources of the
# design file tests, 44 s of processor time one by one, 20 s as one batch).
# Names a test source keeps to itself (anonymous namespaces, static
# functions, namespace aliases) must therefore be unique within its program.
# PCB_UNITY_BATCH=0 turns batching off.
set(PCB_UNITY_BATCH 12 CACHE STRING "Sources per batch of a test program (0: no batches)")
function(project_unity_sources target)
  if(PCB_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${PCB_UNITY_BATCH})
  endif()
endfunction()

# project_library(NAME <target> DIR <folder> [SHARED] [DEPS ...])
# Builds every *.cpp directly in the folder into one library.
function(project_library)
  cmake_parse_arguments(ARG "SHARED" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(ARG_SHARED)
    add_library(${ARG_NAME} SHARED ${_sources})
  else()
    add_library(${ARG_NAME} STATIC ${_sources})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC project_options ${ARG_DEPS})
  project_unity_sources(${ARG_NAME})
endfunction()

# project_tests(NAME <exe> DIR <folder>/tests LABEL <label> [SHARDS n] [DEPS ...])
# Builds every *.cpp of the tests folder into one GoogleTest program. CTest
# runs it as a few shards (GoogleTest's own sharding) with the given label:
# one process per shard instead of one per test keeps the start-up cost of
# the sanitizer build small while the shards still run in parallel. Run the
# program itself with --gtest_filter to pick single cases.
function(project_tests)
  cmake_parse_arguments(ARG "" "NAME;DIR;LABEL;SHARDS" "DEPS" ${ARGN})
  if(NOT PCB_BUILD_TESTS)
    return()
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  add_executable(${ARG_NAME} ${_sources})
  target_link_libraries(${ARG_NAME} PRIVATE project_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${ARG_NAME} PRIVATE TEST_DATA_DIR="${ARG_DIR}/data")
  project_unity_sources(${ARG_NAME})
  project_test_shards(${ARG_NAME} ${ARG_LABEL} ${ARG_SHARDS})
endfunction()

# project_test_shards(<exe> <label> <shards>): registers a GoogleTest program
# with CTest as <shards> shards.
function(project_test_shards exe label shards)
  math(EXPR _last "${shards} - 1")
  foreach(_shard RANGE ${_last})
    set(_test ${exe}:${_shard}/${shards})
    add_test(NAME ${_test} COMMAND ${exe} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${_test} PROPERTIES
      LABELS ${label}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${_shard}")
  endforeach()
endfunction()

# project_bench(NAME <exe> DIR <folder> [DEPS ...])
function(project_bench)
  cmake_parse_arguments(ARG "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${_sources})
  target_link_libraries(${ARG_NAME} PRIVATE project_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# project_host_library(NAME <lib> DIR <folder> FOLDERS <sub>... [DEPS ...])
# A shared library that the host suite loads by file name: the *.cpp of the
# given sub-folders of DIR; only what its export macro marks is visible.
function(project_host_library)
  cmake_parse_arguments(ARG "" "NAME;DIR" "FOLDERS;DEPS" ${ARGN})
  set(_sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB _folder_sources CONFIGURE_DEPENDS ${ARG_DIR}/${folder}/*.cpp)
    list(APPEND _sources ${_folder_sources})
  endforeach()
  add_library(${ARG_NAME} SHARED ${_sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC project_options ${ARG_DEPS})
  project_unity_sources(${ARG_NAME})
  set_target_properties(${ARG_NAME} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# project_host_tests(NAME <exe> SOURCE <file> LIBRARY <lib> DEFINE <macro> LABEL <label> [DEPS ...])
# A test host: loads <lib> by its file name (given to the tests as <macro>)
# and calls its exports, as the host program does, without linking it.
function(project_host_tests)
  cmake_parse_arguments(ARG "" "NAME;SOURCE;LIBRARY;DEFINE;LABEL" "DEPS" ${ARGN})
  if(NOT PCB_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCE})
  target_link_libraries(${ARG_NAME} PRIVATE project_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE ${ARG_DEFINE}="$<TARGET_FILE:${ARG_LIBRARY}>")
  add_dependencies(${ARG_NAME} ${ARG_LIBRARY})
  project_test_shards(${ARG_NAME} ${ARG_LABEL} 1)
endfunction()

# project_widgets_library(NAME <lib> DIR <folder> LABEL <label> [DEPS ...])
# A Qt Widgets library (the *.cpp of the folder) with its tests in
# <folder>/tests, kept apart from the headless libraries it builds on; left
# out where Qt 6 Widgets is not installed.
function(project_widgets_library)
  cmake_parse_arguments(ARG "" "NAME;DIR;LABEL" "DEPS" ${ARGN})
  find_package(Qt6 COMPONENTS Widgets QUIET)
  if(NOT Qt6Widgets_FOUND)
    return()
  endif()
  project_library(NAME ${ARG_NAME} DIR ${ARG_DIR} SHARED DEPS ${ARG_DEPS} Qt6::Widgets)
  project_tests(NAME ${ARG_NAME}_tests DIR ${ARG_DIR}/tests LABEL ${ARG_LABEL} DEPS ${ARG_NAME})
endfunction()

# project_fuzz_target(NAME <exe> SOURCE <file> DEPS ...)
# A libFuzzer target; only scripts/fuzz turns PCB_FUZZ on (it needs clang).
function(project_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME;SOURCE" "DEPS" ${ARGN})
  if(NOT PCB_FUZZ)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCE})
  target_compile_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${ARG_NAME} PRIVATE project_options ${ARG_DEPS})
endfunction()
