#include "text/TextFile.h"

#include <QtEndian>

#include <uchardet/uchardet.h>

#include <cerrno>
#include <iconv.h>

namespace TextFile {

namespace {

const char* const kUtf8 = "UTF-8";
const char* const kUtf16Le = "UTF-16LE";
const char* const kUtf16Be = "UTF-16BE";
const char* const kGb18030 = "GB18030";

struct Conversion {
    QString text;
    qint64 bad = -1; // offset of the first byte the encoding does not read, -1 when none
};

// Strict conversion by the C library: no byte is skipped or replaced.
Conversion convert(const QByteArray& bytes, qint64 from, const char* encoding) {
    Conversion out;
    iconv_t cd = iconv_open("UTF-16LE", encoding);
    if (cd == iconv_t(-1)) {
        out.bad = from;
        return out;
    }
    const qint64 size = bytes.size() - from;
    // At most one UTF-16 unit per input byte, in every accepted encoding.
    QByteArray buffer(int(size * 2 + 8), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData()) + from;
    size_t inLeft = size_t(size);
    char* outPtr = buffer.data();
    size_t outLeft = size_t(buffer.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            continue;
        if (errno == E2BIG) {
            const qint64 used = outPtr - buffer.data();
            buffer.resize(buffer.size() * 2);
            outPtr = buffer.data() + used;
            outLeft = size_t(buffer.size() - used);
            continue;
        }
        // EILSEQ: a bad sequence; EINVAL: a sequence cut off by the end of the file.
        out.bad = in - bytes.constData();
        break;
    }
    iconv_close(cd);
    const qsizetype units = (outPtr - buffer.data()) / 2;
    out.text.resize(units);
    char16_t* dst = reinterpret_cast<char16_t*>(out.text.data());
    const uchar* src = reinterpret_cast<const uchar*>(buffer.constData());
    for (qsizetype i = 0; i < units; ++i)
        dst[i] = qFromLittleEndian<quint16>(src + 2 * i);
    // No text holds a NUL: one means the file is in another encoding (UTF-32 has many).
    const qsizetype nul = out.text.indexOf(QChar(0));
    if (nul >= 0 && (out.bad < 0 || nul < units)) {
        const bool wide = qstrcmp(encoding, kUtf16Le) == 0 || qstrcmp(encoding, kUtf16Be) == 0;
        out.bad = wide ? from + 2 * nul : bytes.indexOf('\0', from);
        out.text.truncate(nul);
    }
    return out;
}

// The detector's name of the encoding, among the ones read here; empty for others.
const char* detect(const QByteArray& bytes) {
    uchardet_t ud = uchardet_new();
    // The start of a big file says as much as the whole of it.
    const qsizetype sample = qMin<qsizetype>(bytes.size(), 4 * 1024 * 1024);
    uchardet_handle_data(ud, bytes.constData(), size_t(sample));
    uchardet_data_end(ud);
    const QByteArray name = QByteArray(uchardet_get_charset(ud)).toUpper();
    uchardet_delete(ud);
    if (name == "UTF-16LE" || name == "UTF-16")
        return kUtf16Le;
    if (name == "UTF-16BE")
        return kUtf16Be;
    // GB2312 and GBK are subsets of GB18030; a detector names the smallest that fits.
    if (name == "GB18030" || name == "GB2312" || name == "GBK" || name == "EUC-CN" || name == "HZ-GB-2312")
        return kGb18030;
    if (name == "UTF-8" || name == "ASCII")
        return kUtf8;
    return nullptr;
}

// UTF-16 without a byte order mark, which this detector does not name: a text
// file holds no NUL character, so NUL bytes all on one side of the byte pairs,
// with line breaks among those pairs, are the high halves of ASCII characters.
const char* utf16Order(const QByteArray& bytes) {
    if (bytes.size() % 2 != 0)
        return nullptr;
    const qsizetype sample = qMin<qsizetype>(bytes.size(), 1024 * 1024);
    qsizetype zeros[2] = {0, 0};
    qsizetype breaks[2] = {0, 0}; // "\n" as a little- or big-endian pair
    for (qsizetype i = 0; i + 1 < sample; i += 2) {
        const char a = bytes.at(i), b = bytes.at(i + 1);
        zeros[0] += a == '\0';
        zeros[1] += b == '\0';
        breaks[0] += a == '\n' && b == '\0';
        breaks[1] += a == '\0' && b == '\n';
    }
    if (zeros[0] == 0 && breaks[0] > 0)
        return kUtf16Le;
    if (zeros[1] == 0 && breaks[1] > 0)
        return kUtf16Be;
    return nullptr;
}

int lineAt(const QString& decoded) {
    int line = 1;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') && (i + 1 >= decoded.size() || decoded.at(i + 1) != QLatin1Char('\n'))))
            ++line;
    }
    return line;
}

[[noreturn]] void refuse(const QByteArray& bytes, const Conversion& c, const QString& encoding) {
    const int line = lineAt(c.text);
    const QString byte =
        QStringLiteral("0x") +
        QString::number(uchar(bytes.at(c.bad)), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    throw DecodeError(line, c.bad, encoding,
                      QStringLiteral("第 %1 行（字节偏移 %2）的字节 %3 不能按 %4 读出；"
                                     "文件应为 UTF-8、UTF-16 或 GB18030（GBK）文本")
                          .arg(line)
                          .arg(c.bad)
                          .arg(byte, encoding));
}

} // namespace

DecodeError::DecodeError(int line, qint64 offset, const QString& encoding, const QString& message)
    : std::runtime_error(message.toStdString()), m_line(line), m_offset(offset), m_encoding(encoding),
      m_message(message) {}

Decoded decode(const QByteArray& bytes) {
    struct Mark {
        QByteArray bom;
        const char* encoding;
        const char* shown;
    };
    static const Mark marks[] = {
        {QByteArray("\xEF\xBB\xBF", 3), kUtf8, "UTF-8（带 BOM）"},
        {QByteArray("\xFF\xFE", 2), kUtf16Le, "UTF-16LE"},
        {QByteArray("\xFE\xFF", 2), kUtf16Be, "UTF-16BE"},
    };
    for (const Mark& m : marks) {
        if (!bytes.startsWith(m.bom))
            continue;
        const Conversion c = convert(bytes, m.bom.size(), m.encoding);
        if (c.bad >= 0)
            refuse(bytes, c, QString::fromLatin1(m.encoding));
        return {c.text, QString::fromUtf8(m.shown)};
    }
    const Conversion utf8 = convert(bytes, 0, kUtf8);
    if (utf8.bad < 0)
        return {utf8.text, QString::fromLatin1(kUtf8)};
    const char* detected = utf16Order(bytes);
    if (!detected)
        detected = detect(bytes);
    if (!detected) {
        // The detector needs more text than a short file has. Text that went on
        // as UTF-8 up to the bad byte was written as UTF-8; otherwise GB18030 is
        // what a Chinese editor writes.
        bool wroteUtf8 = false;
        for (const QChar ch : std::as_const(utf8.text))
            wroteUtf8 = wroteUtf8 || ch.unicode() >= 0x80;
        if (!wroteUtf8) {
            const Conversion gb = convert(bytes, 0, kGb18030);
            if (gb.bad < 0)
                return {gb.text, QString::fromLatin1(kGb18030)};
        }
        refuse(bytes, utf8, QString::fromLatin1(kUtf8));
    }
    if (detected == kUtf8)
        refuse(bytes, utf8, QString::fromLatin1(kUtf8));
    const Conversion c = convert(bytes, 0, detected);
    if (c.bad >= 0)
        refuse(bytes, c, QString::fromLatin1(detected));
    return {c.text, QString::fromLatin1(detected)};
}

} // namespace TextFile
