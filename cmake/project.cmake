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

# A test program run by ctest under wine64 (through tools/wine-test.sh, the
# crosscompiling emulator). DESKTOP WxH runs it inside a Wine virtual desktop
# of that size, so GetSystemMetrics(SM_CXSCREEN/SM_CYSCREEN) report it.
#   cw_add_wine_test(NAME n TARGET t [DESKTOP 1920x1080] [TIMEOUT s] [ARGS ...])
function(cw_add_wine_test)
  cmake_parse_arguments(T "" "NAME;TARGET;DESKTOP;TIMEOUT" "ARGS" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
  set(env "CW_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(T_DESKTOP)
    list(APPEND env "WINE_DESKTOP=${T_DESKTOP}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
