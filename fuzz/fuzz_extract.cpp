// The extraction passes and the clean-up over arbitrary pasted pages.
#include "authoring/CollectRules.h"
#include "bank/QuestionRules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto& passes = CollectRules::ExtractPasses();
    const int which = data[0] % passes.size();
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const QStringList matches = CollectRules::FindMatches(passes[which].pattern, page);
        for (const QString& m : matches) {
            if (!page.contains(m))
                __builtin_trap(); // a match is always a piece of the page
            CollectRules::CleanCell(passes[which].column, m);
        }
    } catch (const CollectRules::PatternError&) {
        // A reported limit is a correct outcome.
    }
    for (int column = 0; column < CollectRules::ColumnCount; ++column)
        CollectRules::CleanCell(column, page);
    CollectRules::RemoveNumberPrefix(page);
    QuestionRules::isSafePictureName(page);
    QuestionRules::markupLeftover(page);
    QuestionRules::readAnswer(page);
    return 0;
}
