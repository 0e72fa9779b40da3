# Helpers shared by the project's targets.

set(CW_RESOURCES_DIR ${CMAKE_SOURCE_DIR}/resources)

# ctest runs the Windows test programs through tools/wine-test.sh.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-test.sh)
endif()

# A GUI-subsystem executable that carries the program icon (resource 0x81 and
# "DEFAULT_ICON", which the skin engine loads for its caption).
function(cw_gui_executable name)
  add_executable(${name} WIN32 ${ARGN} ${CW_RESOURCES_DIR}/app.rc)
  set_source_files_properties(${CW_RESOURCES_DIR}/app.rc PROPERTIES
    OBJECT_DEPENDS ${CW_RESOURCES_DIR}/app.ico)
endfunction()

# Compiles binary files into a C++ source as byte arrays:
#   cw_embed_files(OUTPUT out.cpp NAMESPACE ns FILES a.png b.png)
# each file becomes `extern const unsigned char <stem>_png[]; extern const size_t <stem>_png_size;`
function(cw_embed_files)
  cmake_parse_arguments(E "" "OUTPUT;NAMESPACE" "FILES" ${ARGN})
  add_custom_command(
    OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${E_OUTPUT} -DNAMESPACE=${E_NAMESPACE}
            "-DFILES=${E_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${E_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding pictures into ${E_OUTPUT}"
    VERBATIM)
endfunction()

# A test program run by ctest under Wine (through tools/wine-test.sh, the
# crosscompiling emulator). DESKTOP WxH runs it inside a Wine virtual desktop
# of that size, so GetSystemMetrics(SM_CXSCREEN/SM_CYSCREEN) report it.
# The 64-bit tree registers every test. The 32-bit tree (the product's build)
# registers only the tests marked ALSO_32, run by the 32-bit Wine loader, which
# may be emulated and several times slower: keep long runs 64-bit only, if
# need be with ARGS_32, the arguments there instead of ARGS. DPI 144 runs it
# in the copy of the prefix whose display is at 144 DPI (tools/setup.sh).
#   cw_add_wine_test(NAME n TARGET t [ALSO_32] [DESKTOP 1920x1080] [TIMEOUT s]
#                    [DPI 144] [ARGS ...] [ARGS_32 ...])
function(cw_add_wine_test)
  cmake_parse_arguments(T "ALSO_32" "NAME;TARGET;DESKTOP;TIMEOUT;DPI" "ARGS;ARGS_32" ${ARGN})
  set(env "CW_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    if(NOT T_ALSO_32)
      return()
    endif()
    list(APPEND env "CW_WINE_ARCH=32")
    set_target_properties(${T_TARGET} PROPERTIES CW_RUNS_32 TRUE)
    if(DEFINED T_ARGS_32)
      set(T_ARGS ${T_ARGS_32})
    endif()
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
  if(T_DESKTOP)
    list(APPEND env "WINE_DESKTOP=${T_DESKTOP}")
  endif()
  if(T_DPI)
    list(APPEND env "CW_DPI=${T_DPI}")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()

# Every source includes <windows.h>, most also <commctrl.h> and GDI+, the tests
# GoogleTest: reading them takes longer than compiling most sources. So they are
# compiled once per tree as precompiled headers: once with the engine's flags
# (on `skin`, shared by the game, the gallery and the benchmarks) and once with
# GoogleTest's (on `cw_test_main`, shared by the test programs). A program with
# other flags that change these headers (UNICODE) reads them itself.
set(CW_PRECOMPILED_HEADERS
  <windows.h> <commctrl.h> <objidl.h> <gdiplus.h>
  <algorithm> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <optional> <set> <string> <utility> <vector>)

# The project's own targets in DIR and below (third-party ones left out).
function(cw_project_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cw_project_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(mine)
  foreach(t IN LISTS found)
    get_target_property(source_dir ${t} SOURCE_DIR)
    string(FIND "${source_dir}/" "${CMAKE_SOURCE_DIR}/" at)
    if(at EQUAL 0)
      list(APPEND mine ${t})
    endif()
  endforeach()
  set(${out} ${mine} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level list file, when every target exists:
# shares the precompiled headers, and in the 32-bit tree leaves out of the
# default build the programs no 32-bit test runs (the benchmarks and the test
# programs whose tests are 64-bit only; they still build by name).
function(cw_finish_targets)
  cw_project_targets(${CMAKE_SOURCE_DIR} targets)
  if(TARGET skin)
    target_precompile_headers(skin PRIVATE ${CW_PRECOMPILED_HEADERS})
  endif()
  if(TARGET cw_test_main)
    target_precompile_headers(cw_test_main PRIVATE <gtest/gtest.h> ${CW_PRECOMPILED_HEADERS})
  endif()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" OR t STREQUAL skin OR t STREQUAL cw_test_main)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(definitions ${t} COMPILE_DEFINITIONS)
    get_target_property(links ${t} LINK_LIBRARIES)
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(NOT c_sources AND NOT "UNICODE" IN_LIST definitions)
      if("cw_test_main" IN_LIST links)
        target_precompile_headers(${t} REUSE_FROM cw_test_main)
      elseif(TARGET skin)
        target_precompile_headers(${t} REUSE_FROM skin)
      endif()
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND type STREQUAL EXECUTABLE)
      get_target_property(source_dir ${t} SOURCE_DIR)
      file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR} ${source_dir})
      get_target_property(runs_32 ${t} CW_RUNS_32)
      if(area MATCHES "^(bench|tests)(/|$)" AND NOT runs_32)
        set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
    endif()
  endforeach()
endfunction()
