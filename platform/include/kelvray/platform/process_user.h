// The running copy's user as its process token names it: what the event log's records carry and
// what the claim's objects grant access to.
#pragma once

#include <vector>

namespace kelvray {

// The token's user (TokenUser): the SID's bytes; empty where the token cannot be read.
std::vector<unsigned char> ProcessUserSid();

}  // namespace kelvray
