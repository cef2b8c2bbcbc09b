# Initial cache for configuring the game with emcmake (cmake -C this file). The libraries come
# from the prefix scripts/build-web.sh fills; AXESTORM_WEB_PREFIX names it.
if(NOT DEFINED AXESTORM_WEB_PREFIX)
  message(FATAL_ERROR "axestorm-web.cmake: set -DAXESTORM_WEB_PREFIX=<folder of the web libraries>")
endif()

set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(AXESTORM_TESTS OFF CACHE BOOL "")
set(AXESTORM_BENCH OFF CACHE BOOL "")
set(CMAKE_PREFIX_PATH "${AXESTORM_WEB_PREFIX}" CACHE PATH "")
# Emscripten's toolchain searches only below its sysroot; the web libraries' prefix joins it.
set(CMAKE_FIND_ROOT_PATH "${AXESTORM_WEB_PREFIX}" CACHE PATH "")

# The host catches exceptions around every hook, so catching must work in the browser too.
set(CMAKE_CXX_FLAGS "-fexceptions" CACHE STRING "")
# WebGL 2 only (OpenGL ES 3.0); OpenAL from Emscripten's Web Audio implementation; the heap
# grows as scenes load.
set(CMAKE_EXE_LINKER_FLAGS
  "-fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -sALLOW_MEMORY_GROWTH=1"
  CACHE STRING "")
