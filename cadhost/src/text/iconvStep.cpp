// The conversion step on POSIX: iconv.
#include <iconv.h>

#include <cerrno>

#include "textConverter.h"

namespace cadhost {
namespace {

class IconvStep : public EncodingStep {
  public:
    explicit IconvStep(iconv_t handle) : mHandle(handle) {}
    ~IconvStep() override { iconv_close(mHandle); }
    IconvStep(const IconvStep&) = delete;
    IconvStep& operator=(const IconvStep&) = delete;

    std::size_t convert(const char* bytes, std::size_t size, std::string& out) override {
        std::string whole;
        if (convertAll(bytes, size, whole)) {
            out += whole;
            return size;
        }
        // Character by character up to the first sequence that does not convert: iconv may
        // have passed over that sequence already when it said so (glibc's CP949 does, for a
        // lead byte and a trail byte that make no character), so where it stopped is not
        // where the sequence began.
        std::size_t at = 0;
        while (at < size) {
            std::size_t length = 1;
            std::string character;
            while (length <= kLongestCharacter && at + length <= size &&
                   !convertAll(bytes + at, length, character)) {
                if (errno != EINVAL) {
                    return at;
                }
                character.clear();
                ++length;
            }
            if (length > kLongestCharacter || at + length > size) {
                return at;
            }
            out += character;
            at += length;
        }
        return at;
    }

  private:
    // The most bytes of one character in any encoding that cadhost converts.
    static constexpr std::size_t kLongestCharacter = 4;

    // Appends the whole piece converted; false, with errno as iconv left it, when any of it
    // does not convert (EINVAL: it ends inside a character).
    bool convertAll(const char* bytes, std::size_t size, std::string& out) {
        // iconv takes its input through a pointer to non-const, and never writes through it.
        char* in = const_cast<char*>(bytes);
        std::size_t inLeft = size;
        char buffer[512];
        iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char* output = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t done = iconv(mHandle, &in, &inLeft, &output, &outLeft);
            out.append(buffer, static_cast<std::size_t>(output - buffer));
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return false;
            }
        }
        // What a stateful encoding still holds back ends the piece.
        char* output = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(mHandle, nullptr, nullptr, &output, &outLeft);
        out.append(buffer, static_cast<std::size_t>(output - buffer));
        return true;
    }

    iconv_t mHandle;
};

}  // namespace

std::unique_ptr<EncodingStep> EncodingStep::open(const std::string& from, const std::string& to) {
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    return std::make_unique<IconvStep>(handle);
}

}  // namespace cadhost
