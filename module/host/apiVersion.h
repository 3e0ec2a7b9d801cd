// The API version handshake with the host's loader.
#pragma once

#include <cstdint>

// The ObjectARX release this module is built for.
constexpr std::int32_t kModuleApiVersion = 0x000F0000;

// The answer to one call of the handshake with the host's argument.
int answerApiVersion(int version);
