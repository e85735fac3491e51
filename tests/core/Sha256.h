#pragma once

#include <string>
#include <string_view>

// Hex SHA-256 of a byte string, to pin the built-in table.
std::string Sha256Hex(std::string_view data);
