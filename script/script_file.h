#pragma once

#include <string>
#include <vector>

namespace fd {

// A script read whole, for a player that carries it out at its own pace (the window's). Only a
// regular file of at most kMaxReadBytes is read; the batch tool instead reads its script line by
// line as it runs.
struct ScriptFile {
  // Why the file could not be read at all ("is a folder"); the rest is then empty.
  std::string error;
  std::vector<std::string> lines;  // without their line ends
  // Why the script stops at the line after `lines` ("longer than 65536 bytes"), if it does.
  std::string unreadable;
};
ScriptFile read_script_file(const std::string& path);

}  // namespace fd
