#pragma once

#include <string>

namespace fd {

struct GainSlot;  // core/gain_overrides.h

// A gain's range for a message, as a person writes it: "0 to 16", "1 to 100000".
std::string gain_range_text(const GainSlot& slot);

}  // namespace fd
