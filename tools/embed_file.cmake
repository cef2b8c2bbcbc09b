# Writes a C++ fragment holding a file's bytes, so code can carry a content file without a hand
# copy that drifts from it. The fragment is an initializer list of character literals followed by a
# terminating zero, for a `const char name[] = { #include "…" };` array; bytes rather than a raw
# string literal, so no text in the file can end the literal early and no compiler limit on
# literal length applies.
#
#   cmake -DINPUT=<content file> -DOUTPUT=<fragment> -P embed_file.cmake
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "embed_file.cmake needs -DINPUT=<file> and -DOUTPUT=<fragment>")
endif()
if(NOT EXISTS "${INPUT}")
  message(FATAL_ERROR "embed_file.cmake: ${INPUT} does not exist")
endif()

file(READ "${INPUT}" hex HEX)
# Sixteen bytes a line, each as a character literal '\xNN'.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REPEAT "'[^']*'," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
set(text "// Generated at build time from ${name}; edit that file, not this one.\n${bytes}\n'\\0'\n")

file(WRITE "${OUTPUT}" "${text}")
