/*
 * Builds the sweep's CSV fields: header and row lay out the same columns, placeholders, collected
 * names, then status, so every row matches the header. read_sweep_table checks the raw texts for
 * picture use, parses the template, reads the sweep file against the template's placeholders and
 * checks both in SweepPlan.
 */
#include "sweep/sweep_table.h"

#include <sstream>
#include <utility>

#include "script/picture_use.h"
#include "sweep/script_template.h"
#include "sweep/sweep_file.h"

namespace fd {

std::vector<std::string> SweepTable::header() const {
  std::vector<std::string> fields;
  for (const Placeholder& p : plan.placeholders()) fields.push_back(p.name);
  for (const std::string& c : plan.collected()) fields.push_back(c);
  fields.emplace_back("status");
  return fields;
}

std::vector<std::string> SweepTable::row(std::int64_t index, const FlightResult& result) const {
  const std::size_t columns = plan.placeholders().size() + plan.collected().size() + 1;
  std::vector<std::string> fields = plan.values(index);
  for (const std::string& v : result.values) fields.push_back(v);
  // Pads with empty fields, or cuts, to exactly the collected count: with 2 placeholders and 3
  // collected names, a flight that returned one value gets two empty fields before its status.
  fields.resize(columns - 1);
  fields.push_back(result.status);
  return fields;
}

SweepTable read_sweep_table(std::string template_text, const std::string& template_file,
                            const std::string& sweep_text, const std::string& sweep_file) {
  // A value of the sweep file may stand for a word of the template.
  const bool pictures =
      script_may_read_pictures(template_text) || script_may_read_pictures(sweep_text);
  ScriptTemplate script(std::move(template_text), template_file);
  std::istringstream sweep(sweep_text);
  SweepDefinition definition = read_sweep_file(sweep, sweep_file, &script.placeholders());
  return {SweepPlan(std::move(script), std::move(definition), template_file, sweep_file), pictures};
}

}  // namespace fd
