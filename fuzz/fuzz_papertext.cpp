// An author's text file of any bytes: decoding, reading, and the written form of
// what was read, which must read back the same.
#include "authoring/PaperText.h"
#include "text/TextFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextFile::Decoded decoded;
    try {
        decoded = TextFile::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const TextFile::DecodeError& e) {
        if (e.offset() < 0 || e.offset() >= qint64(size) || e.line() < 1)
            __builtin_trap(); // the bad byte is one of the file's
        return 0;
    }
    if (decoded.text.contains(QChar(0)))
        __builtin_trap(); // a NUL is refused, never read
    try {
        const PaperText::Paper paper = PaperText::Parse(decoded.text);
        const QString written = PaperText::Write(paper);
        if (PaperText::Write(PaperText::Parse(written)) != written)
            __builtin_trap();
    } catch (const PaperText::ParseError&) {
        // A refused file is a correct outcome.
    }
    return 0;
}
