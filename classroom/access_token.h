#pragma once

#include <string>
#include <string_view>

namespace fd {

// The secret an instructor's page sends with every request: 32 random bytes from the kernel's
// generator, as 64 hex digits.
std::string new_access_token();

// Compares a token sent with the one expected in time that depends on neither's contents, so
// that timing the answers reveals nothing of the secret, not even how many leading bytes matched.
bool same_token(std::string_view sent, std::string_view expected);

// A token read from a file that a class shares: its first line without blanks around it. Empty
// with `error` set when the file cannot be read or holds no usable token (under 16 bytes, or
// other bytes than letters, digits, '-', '_' and '.').
std::string read_token_file(const std::string& path, std::string& error);

}  // namespace fd
