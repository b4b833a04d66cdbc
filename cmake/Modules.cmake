# Helpers that keep the build description short: every engine or game module is
# one folder compiled into one static library; adding a .cpp file to the folder
# is all it takes to build it.

add_library(rv_warnings INTERFACE)
target_compile_options(rv_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # gcc 12 reports string concatenation inside libstdc++ as an overlapping
  # copy at -O2/-O3 (a known false positive of -Wrestrict).
  target_compile_options(rv_warnings INTERFACE -Wno-restrict)
endif()
if(RV_WERROR)
  target_compile_options(rv_warnings INTERFACE -Werror)
endif()
if(RV_FUZZ)
  # Coverage feedback for the fuzzer in every library; only the fuzz targets
  # link the fuzzer's own main.
  set(RV_SANITIZE ON)
  target_compile_options(rv_warnings INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(RV_SANITIZE)
  target_compile_options(rv_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rv_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(RV_SANITIZE_THREADS)
  target_compile_options(rv_warnings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rv_warnings INTERFACE -fsanitize=thread)
endif()
if(NOT RV_SANITIZE AND NOT RV_SANITIZE_THREADS)
  # Code nothing calls stays out of the programs: the system maps a running
  # program's code in by whole neighbourhoods of pages, so unused functions
  # between used ones cost memory all the same.
  target_compile_options(rv_warnings INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(rv_warnings INTERFACE -Wl,--gc-sections)
endif()

# rv_module(<target> <folder> [DEPS <targets...>])
function(rv_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    # A module that is all headers (or not written yet) still carries its
    # include path and dependencies.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE rv_warnings)
endfunction()

# rv_test_area(<name> DEPS <targets...>): one test binary per area, built from tests/<name>/*.cpp
function(rv_test_area name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} rv_test_support GTest::gtest_main GTest::gmock rv_warnings)
  target_compile_definitions(test_${name} PRIVATE RV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
