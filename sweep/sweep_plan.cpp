/*
 * Checks a template and a sweep definition against each other and numbers every combination of
 * placeholder values, with the last placeholder varying fastest. The constructor checks names in
 * both directions, multiplies the value counts into count_, and resolves each collected name
 * against a Sim loaded as at start-up. values decodes a flight index into its values, script fills
 * the template with them, and part_range splits the indices into consecutive parts.
 */
#include "sweep/sweep_plan.h"

#include <map>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "names/names.h"
#include "sweep/sweep_error.h"

namespace fd {

SweepPlan::SweepPlan(ScriptTemplate script, SweepDefinition definition,
                     const std::string& template_file, const std::string& sweep_file)
    : template_(std::move(script)), definition_(std::move(definition)) {
  // Maps each placeholder the template uses to a template line, which the error for a placeholder
  // the sweep omits then names.
  const std::map<std::string, long>& used = template_.placeholders();
  std::map<std::string, long> given;
  for (const Placeholder& p : definition_.placeholders) {
    if (!used.contains(p.name))
      throw SweepError(sweep_file, p.line,
                       "unknown placeholder " + excerpt(p.name) + ": the template has no ${" +
                           excerpt(p.name) + "}");
    given.emplace(p.name, p.line);
    // count_ starts at 1, so 3 values times 4 values make 12 flights, and a sweep without
    // placeholders flies once.
    count_ *= static_cast<std::int64_t>(p.values.size());
  }
  for (const auto& [name, line] : used)
    if (!given.contains(name))
      throw SweepError(template_file, line,
                       "placeholder ${" + excerpt(name) + "} is not given by the sweep file " +
                           excerpt(sweep_file));

  // The names are checked against a panel as scripts see it after start-up.
  Sim sim;
  form_load(sim);
  for (const Collected& c : definition_.collected) {
    try {
      // find_name throws ScriptError for a name the panel does not know; the error is re-raised
      // with the sweep file's line and cut to 400 characters.
      collected_.push_back(find_name(c.name, sim.p).shown);
    } catch (const ScriptError& e) {
      throw SweepError(sweep_file, c.line, "cannot collect: " + excerpt(e.what(), 400));
    }
  }
}

std::vector<std::string> SweepPlan::values(std::int64_t index) const {
  std::vector<std::string> out(definition_.placeholders.size());
  // Decodes the index in mixed radix from the last placeholder back; index must lie in [0,
  // count()). With a = {1, 2} and b = {x, y, z}, index 4 gives b = y (4 % 3 = 1), then index 1
  // gives a = 2, so flight 4 is (2, y).
  for (std::size_t i = out.size(); i-- > 0;) {
    const auto& v = definition_.placeholders[i].values;
    const auto n = static_cast<std::int64_t>(v.size());
    out[i] = v[static_cast<std::size_t>(index % n)];
    index /= n;
  }
  return out;
}

std::string SweepPlan::script(std::int64_t index) const {
  const std::vector<std::string> v = values(index);
  std::map<std::string, std::string> named;
  for (std::size_t i = 0; i < v.size(); ++i) named.emplace(definition_.placeholders[i].name, v[i]);
  return template_.fill(named);
}

FlightRange part_range(std::int64_t count, std::int64_t k, std::int64_t n) {
  // count is at most ten million and n at most that, so the products stay in range.
  return {count * (k - 1) / n, count * k / n};
}

}  // namespace fd
