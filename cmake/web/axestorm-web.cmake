# Initial cache for configuring the game with emcmake (cmake -C this file). The libraries come
# from the prefix scripts/build-web.sh fills, named by the environment variable
# AXESTORM_WEB_PREFIX (an initial-cache file runs before any -D on the command line).
set(AXESTORM_WEB_PREFIX "$ENV{AXESTORM_WEB_PREFIX}" CACHE PATH "Folder of the libraries built for the web")
if(NOT IS_DIRECTORY "${AXESTORM_WEB_PREFIX}")
  message(FATAL_ERROR "axestorm-web.cmake: AXESTORM_WEB_PREFIX='${AXESTORM_WEB_PREFIX}' is not a folder; run scripts/build-web.sh")
endif()

set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(AXESTORM_TESTS OFF CACHE BOOL "")
set(AXESTORM_BENCH OFF CACHE BOOL "")
set(CMAKE_PREFIX_PATH "${AXESTORM_WEB_PREFIX}" CACHE PATH "")
# Emscripten's toolchain searches only below its sysroot; the web libraries' prefix joins it.
set(CMAKE_FIND_ROOT_PATH "${AXESTORM_WEB_PREFIX}" CACHE PATH "")

# The host catches exceptions around every hook, so catching must work in the browser too.
# The stand-in headers (GL, <coroutine>, missing C++20 library pieces) come before the sysroot's.
set(CMAKE_CXX_FLAGS
  "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/include -include axestorm_web_compat.h -Wno-deprecated-experimental-coroutine"
  CACHE STRING "")
# WebGL 2 only (OpenGL ES 3.0); the heap grows as scenes load.
set(CMAKE_EXE_LINKER_FLAGS
  "-fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1" CACHE STRING "")
set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/project-include.cmake" CACHE FILEPATH "")
