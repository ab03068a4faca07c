// Earned points over arbitrary input.
#include "text/StringHelper.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    double value = 0;
    if (StringHelper::TryStrToFloat(text, &value)) {
        if (!std::isfinite(value))
            __builtin_trap();
        // The report's form of a number reads back as the same number to 15 digits.
        double back = 0;
        if (!StringHelper::TryStrToFloat(StringHelper::FloatToStr(value), &back))
            __builtin_trap();
        if (std::fabs(back - value) > std::fabs(value) * 1e-14)
            __builtin_trap();
    }
    return 0;
}
