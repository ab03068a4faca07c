#pragma once
// The bytes of a text file an author hands in, as text: UTF-8, UTF-16 (with or
// without a byte order mark) or GB18030, which covers GBK and GB2312, the usual
// output of Chinese Windows editors. The encoding is found by a detector and the
// bytes are decoded by the system's converter; nothing is guessed byte by byte.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace TextFile {

struct Decoded {
    QString text;     // without a byte order mark
    QString encoding; // "UTF-8", "UTF-8（带 BOM）", "UTF-16LE", "UTF-16BE" or "GB18030"
};

// Bytes that no accepted encoding reads cleanly: where the first bad byte is in
// the encoding the file looks most like.
class DecodeError : public std::runtime_error {
public:
    DecodeError(int line, qint64 offset, const QString& encoding, const QString& message);
    int line() const { return m_line; }        // from 1
    qint64 offset() const { return m_offset; } // of the byte in the file, from 0
    QString encoding() const { return m_encoding; }
    QString message() const { return m_message; }

private:
    int m_line;
    qint64 m_offset;
    QString m_encoding;
    QString m_message;
};

// Throws DecodeError.
Decoded decode(const QByteArray& bytes);

} // namespace TextFile
