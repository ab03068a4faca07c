// Slot strings and the marker helpers over arbitrary text.
#include "text/StringHelper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString slot = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const char* markers[][2] = {{"[", "]"}, {"(", ")"}, {"【", "】"}, {"{", "}"},
                                       {"<", ">"}, {"《", "》"}, {"〖", "〗"}, {"", ""}};
    for (const auto& m : markers) {
        const QString between = TextBetween(slot, QString::fromUtf8(m[0]), QString::fromUtf8(m[1]));
        if (between.size() > slot.size())
            __builtin_trap();
    }
    for (int start = -2; start <= 3; ++start) {
        const QString before = TextBefore(slot, start, QStringLiteral("."));
        if (before.size() > slot.size())
            __builtin_trap();
    }
    const QString number = TextBefore(slot, 0, QStringLiteral("."));
    if (!number.isEmpty() && !slot.startsWith(number))
        __builtin_trap();
    StringHelper::Trim(slot);
    return 0;
}
