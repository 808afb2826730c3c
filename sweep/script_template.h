#pragma once

#include <map>
#include <string>
#include <vector>

namespace fd {

// A batch script with `${name}` placeholders. A `$` not followed by `{` stays as it is.
class ScriptTemplate {
 public:
  // Reads the template's text; `file` names it in the messages. Throws SweepError at the first
  // malformed placeholder (`${` without `}`, or a bad name), and at a `snapshot` line, since
  // flights run side by side without a window to draw.
  ScriptTemplate(std::string text, const std::string& file);

  // Every placeholder used, with the first line that uses it.
  const std::map<std::string, long>& placeholders() const { return first_use_; }

  // The script with each placeholder replaced by its value; `values` holds every name used.
  std::string fill(const std::map<std::string, std::string>& values) const;

 private:
  struct Piece {
    std::string text;  // literal text, or the placeholder's name
    bool placeholder = false;
  };
  std::vector<Piece> pieces_;
  std::map<std::string, long> first_use_;
};

}  // namespace fd
