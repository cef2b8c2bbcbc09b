# Runs right after the game's project() when configuring for the web (CMAKE_PROJECT_INCLUDE),
# so the game's own CMake files stay the desktop ones.

# The game links its libraries whole (components register themselves from static objects);
# wasm-ld takes the same flags as GNU ld, but CMake only knows that for Linux.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's FindOpenAL only sets variables; its OpenAL is a JavaScript library over Web Audio,
# pulled in by -lopenal, with the headers in Emscripten's own include folder.
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")
endif()

# The browser has no disk: the game's content and the UI font are packed into axestorm.data at
# the same paths the desktop build reads them from, so the loaders need no web-only paths yet.
set(AXESTORM_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
if(NOT EXISTS "${AXESTORM_WEB_FONT}")
  message(FATAL_ERROR "web build: ${AXESTORM_WEB_FONT} is missing (Debian package fonts-dejavu-core)")
endif()
string(APPEND CMAKE_EXE_LINKER_FLAGS
  " --preload-file ${CMAKE_SOURCE_DIR}/data@${CMAKE_SOURCE_DIR}/data"
  " --preload-file ${AXESTORM_WEB_FONT}@${AXESTORM_WEB_FONT}")
