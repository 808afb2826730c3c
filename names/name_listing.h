#pragma once

#include <ostream>

namespace fd {

// Writes every name of the table for a person: its plain name, its own name, its unit, the
// values it takes and what it is; for a control, where it sits on the panel. The batch tool's
// `--names` prints it and the build installs it as the `names` document.
void write_name_listing(std::ostream& out);

}  // namespace fd
