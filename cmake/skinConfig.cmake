# The skin engine's CMake package: find_package(skin) gives the targets
# skin::skin (the static library, its public header skin/skin.h and the system
# libraries it needs) and skin::dll (skin.dll, its import library and the C
# header skin/skin_c.h). They are chosen by the consuming project's architecture.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_skin_arch x86_64)
else()
  set(_skin_arch i686)
endif()
set(_skin_targets "${CMAKE_CURRENT_LIST_DIR}/skinTargets-${_skin_arch}.cmake")
if(NOT EXISTS "${_skin_targets}")
  set(skin_FOUND FALSE)
  set(skin_NOT_FOUND_MESSAGE "the skin library is not installed for ${_skin_arch} in ${CMAKE_CURRENT_LIST_DIR}")
  return()
endif()
if(NOT TARGET skin::skin)
  include("${_skin_targets}")
endif()
unset(_skin_targets)
unset(_skin_arch)
