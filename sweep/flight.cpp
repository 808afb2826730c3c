#include "sweep/flight.h"

#include <sstream>
#include <string_view>

namespace fd {

namespace {

constexpr std::string_view kBatchPrefix = "flightdeck-batch: ";

std::string error_text(std::string text) {
  if (text.starts_with(kBatchPrefix)) text.erase(0, kBatchPrefix.size());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? "failed" : text;
}

}  // namespace

FlightResult fly(const std::string& script, const std::vector<std::string>& collected,
                 const BatchOptions& options) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  FlightResult result;
  if (run_script(in, out, err, options) != 0) {
    result.status = error_text(err.str());
    return result;
  }
  // The collected lines close the output, one per name.
  const std::string text = out.str();
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t nl = text.find('\n', from);
    const std::size_t to = nl == std::string::npos ? text.size() : nl;
    lines.emplace_back(text.data() + from, to - from);
    from = to + 1;
  }
  if (lines.size() < collected.size()) {
    result.status = "internal error: the collected values were not printed";
    return result;
  }
  const std::size_t first = lines.size() - collected.size();
  for (std::size_t i = 0; i < collected.size(); ++i) {
    const std::string_view line = lines[first + i];
    const std::string prefix = collected[i] + "=";
    if (!line.starts_with(prefix)) {
      result.values.clear();
      result.status = "internal error: no value printed for " + collected[i];
      return result;
    }
    result.values.emplace_back(line.substr(prefix.size()));
  }
  result.status = "ok";
  return result;
}

}  // namespace fd
