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
