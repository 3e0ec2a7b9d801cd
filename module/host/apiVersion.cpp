// The handshake keeps one value. The first call answers with the module's API version and
// keeps the host's argument, altered by the build stamp; each later call combines the kept
// value with its argument (exclusive or) and answers with the result; an argument of 0
// clears the kept value.
#include "host/apiVersion.h"

namespace {

// This build alters nothing of the host's value.
constexpr std::int32_t kBuildStamp = 0;

bool gFirstCallMade = false;
std::int32_t gKeptVersion = 0;

}  // namespace

int answerApiVersion(int version) {
    if (!gFirstCallMade) {
        gFirstCallMade = true;
        gKeptVersion = version ^ kBuildStamp;
        return kModuleApiVersion;
    }
    if (version == 0) {
        gKeptVersion = 0;
        return 0;
    }
    gKeptVersion ^= version;
    return gKeptVersion;
}
