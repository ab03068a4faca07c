#pragma once
// The parts of an Office file (.docx, .xlsx), which is a zip archive, read
// from memory. The file comes from outside: a damaged archive, a missing part
// or an entry that inflates beyond what any real document needs is refused
// with ImportRefused, never read half.

#include "authoring/ImportRefused.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QXmlStreamReader;

class ZipParts {
public:
    // What all parts read from one archive may inflate to together.
    static constexpr qint64 kMaxInflated = 200 * 1024 * 1024;

    // kind names the file in messages ("Word 文档", "Excel 工作簿"). Throws
    // ImportRefused when the bytes are no zip archive.
    ZipParts(const QByteArray& bytes, const QString& kind);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    // Part names are compared without case, as Office does.
    bool contains(const QString& name) const;
    // The inflated bytes of a part; throws ImportRefused when it is missing,
    // damaged or too big.
    QByteArray read(const QString& name);

    // A part's relationships (id → what it points at), from its "_rels" part;
    // none when it has none. An empty part name gives the package's own.
    struct Relationship {
        QString type;   // the last word of its type: "officeDocument", "image", "sharedStrings", …
        QString target; // the part it points at, from the archive's root (as written when external)
        bool external = false;
    };
    QHash<QString, Relationship> relationships(const QString& part);
    // The first internal target of that type, or fallback.
    static QString targetOfType(const QHash<QString, Relationship>& rels, const QString& type,
                                const QString& fallback);
    // Refuses the file for a part that is not well-formed XML.
    [[noreturn]] void refuseXml(const QString& part, const QXmlStreamReader& xml) const;

    // Whether the bytes start like a zip archive, or like an old Office file
    // (the compound-file signature D0 CF 11 E0 of .doc and .xls).
    static bool looksLikeZip(const QByteArray& head);
    static bool looksLikeCompoundFile(const QByteArray& head);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
