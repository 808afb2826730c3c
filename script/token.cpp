/*
 * Gives a token as an error message shows it: a quoted excerpt for a text token, a plain excerpt
 * for anything else.
 */
#include "script/token.h"

#include "core/text_codec.h"

namespace fd {

std::string shown(const Token& token) {
  return token.quoted() ? quoted_excerpt(token.text) : excerpt(token.text);
}

}  // namespace fd
