/*
 * Writes each mode or beam value to a stream as its text in double quotes, so Unset shows as "".
 */
#include "core/modes.h"

#include <ostream>

namespace fd {

std::ostream& operator<<(std::ostream& out, Mode m) { return out << '"' << text_of(m) << '"'; }
std::ostream& operator<<(std::ostream& out, Beam b) { return out << '"' << text_of(b) << '"'; }
std::ostream& operator<<(std::ostream& out, BeamCheck c) { return out << '"' << text_of(c) << '"'; }

}  // namespace fd
