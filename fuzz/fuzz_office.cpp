// A Word document or a spreadsheet of any bytes: read as .docx, .xlsx and .csv,
// each either refused in a sentence or read whole; never a crash or a hang.
#include "authoring/DocxText.h"
#include "authoring/SheetRows.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        DocxText::Document doc = DocxText::read(bytes);
        PaperText::Paper paper;
        paper.title = QStringLiteral("卷");
        DocxText::placePictures(&paper, doc.pictures); // no question: every picture a warning
        if (!paper.questions.isEmpty() || paper.warnings.size() != doc.pictures.size())
            __builtin_trap();
    } catch (const ImportRefused& e) {
        if (e.message().isEmpty())
            __builtin_trap();
    }
    for (const char* name : {"题.xlsx", "题.csv"}) {
        try {
            const SheetRows::Sheet sheet = SheetRows::read(QString::fromUtf8(name), bytes);
            for (const QStringList& row : sheet.rows)
                if (row.size() != 12)
                    __builtin_trap(); // every row has the grid's twelve cells
        } catch (const ImportRefused& e) {
            if (e.message().isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
