// The number-prefix helper and trimming over arbitrary text.
#include "text/StringHelper.h"

#include <cstddef>
#include <cstdint>

// Feeds the same text to TextBefore with start positions from -2 to 3, so negative starts and
// starts past a short input are exercised too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString slot = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int start = -2; start <= 3; ++start) {
        const QString before = TextBefore(slot, start, QStringLiteral("."));
        if (before.size() > slot.size())
            __builtin_trap();
    }
    // From position 0, any text found before the first dot must be a prefix of the slot, as the
    // slot number is.
    const QString number = TextBefore(slot, 0, QStringLiteral("."));
    if (!number.isEmpty() && !slot.startsWith(number))
        __builtin_trap();
    StringHelper::Trim(slot);
    return 0;
}
