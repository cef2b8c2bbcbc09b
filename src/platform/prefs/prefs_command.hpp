// `axestorm prefs ...`: inspect and edit the player's stored preferences from a terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.hpp"

namespace platform {

// `args` are the words after `axestorm prefs`:
//   dump                   every key, sorted: "<key> <int|float|string> <value>", one line each.
//                          A backslash, a control character or a byte that is not printable
//                          UTF-8 is written as a C escape (\\, \n, \r, \t, \xHH), in keys and
//                          string values alike, and a space in a key as \x20, so every line
//                          reads back as exactly one key; ordinary keys and values print as is.
//   get KEY                the value alone, unescaped; exit 1 if the key is absent
//   set KEY TYPE VALUE     TYPE is int, float or string; VALUE must parse completely; KEY must
//                          not be empty nor hold a control character
//   reset                  delete every key
// Returns the process exit code: 0 done, 1 key absent or the write failed, 2 usage error.
int run_prefs_command(const std::vector<std::string>& args, PrefsStore& store, std::ostream& out,
                      std::ostream& err);

}  // namespace platform
