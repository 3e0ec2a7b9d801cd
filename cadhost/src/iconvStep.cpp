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
                break;
            }
        }
        // What a stateful encoding still holds back ends the piece.
        char* output = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(mHandle, nullptr, nullptr, &output, &outLeft);
        out.append(buffer, static_cast<std::size_t>(output - buffer));
        return size - inLeft;
    }

  private:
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
