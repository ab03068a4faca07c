/*
 * Reads named parts out of a zip archive held in memory, for the workbook reader. The constructor
 * refuses bytes that do not start like a zip or lack a whole end-of-directory record. read then
 * inflates one part at a time, caps the total inflated across all reads, and checks each part's
 * size and checksum. relationships and targetOfType turn a part's .rels file into resolved
 * internal targets by type. Each failure is thrown as ImportRefused, worded with the kind given to
 * the constructor.
 */
#include "authoring/ZipParts.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

// Members are built in declaration order, and each depends on the one before: buffer wraps bytes
// and zip reads buffer. inflated is the running total of bytes that read has returned.
struct ZipParts::Data {
    QByteArray bytes;
    QBuffer buffer;
    QuaZip zip;
    QString kind;
    qint64 inflated = 0;

    Data(const QByteArray& b, const QString& k) : bytes(b), buffer(&bytes), zip(&buffer), kind(k) {}

    [[noreturn]] void refuse(const QString& why) const {
        throw ImportRefused(QStringLiteral("这个%1已损坏或不完整，无法读取（%2）。").arg(kind, why));
    }
};

namespace {
// Whether the archive ends with its whole end-of-directory record (22 bytes and
// its comment): a file cut short loses it, or keeps a piece that would be read
// as an archive of no parts.
bool endsWhole(const QByteArray& bytes) {
    // The record starts at least 22 bytes from the end, and its comment is at most 0xFFFF bytes,
    // so only that window is searched, backwards. The first signature found must have a comment
    // length (little-endian, at offset 20) that reaches exactly the last byte.
    const qint64 lowest = qMax<qint64>(0, bytes.size() - 22 - 0xFFFF);
    for (qint64 at = bytes.size() - 22; at >= lowest; --at) {
        if (bytes.at(at) != 'P' || bytes.mid(at, 4) != QByteArray("PK\x05\x06", 4))
            continue;
        const int comment = quint8(bytes.at(at + 20)) | (quint8(bytes.at(at + 21)) << 8);
        return at + 22 + comment == bytes.size();
    }
    return false;
}
} // namespace

ZipParts::ZipParts(const QByteArray& bytes, const QString& kind) : d(std::make_unique<Data>(bytes, kind)) {
    // Any one failure refuses: a wrong start, a cut-off end, or a directory that QuaZip cannot
    // open.
    if (!looksLikeZip(bytes) || !endsWhole(bytes) || !d->zip.open(QuaZip::mdUnzip))
        d->refuse(QStringLiteral("不是完整的 zip 压缩包"));
}

ZipParts::~ZipParts() {
    if (d->zip.isOpen())
        d->zip.close();
}

bool ZipParts::contains(const QString& name) const {
    // Case-insensitive like read. It moves QuaZip's current file, but read selects its own file
    // again.
    return d->zip.setCurrentFile(name, QuaZip::csInsensitive);
}

QByteArray ZipParts::read(const QString& name) {
    if (!d->zip.setCurrentFile(name, QuaZip::csInsensitive))
        d->refuse(QStringLiteral("缺少 %1").arg(name));
    QuaZipFileInfo64 info;
    if (!d->zip.getCurrentFileInfo(&info))
        d->refuse(QStringLiteral("%1 的目录项无法读出").arg(name));
    // room is what remains of kMaxInflated after earlier parts, so many medium parts cannot add up
    // past the cap.
    const qint64 room = kMaxInflated - d->inflated;
    // The declared size is only a claim: it refuses early, and the count below
    // holds whatever the stream really inflates to.
    if (info.uncompressedSize > quint64(room))
        d->refuse(QStringLiteral("%1 解压后超过 %2 MB").arg(name).arg(kMaxInflated / (1024 * 1024)));
    QuaZipFile file(&d->zip);
    if (!file.open(QIODevice::ReadOnly))
        d->refuse(QStringLiteral("%1 无法打开").arg(name));
    QByteArray out;
    // The reservation is capped at 16 MB, so a large declared size does not allocate that much up
    // front.
    out.reserve(int(qMin<quint64>(info.uncompressedSize, 16 * 1024 * 1024)));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            file.close();
            d->refuse(QStringLiteral("%1 解压出错").arg(name));
        }
        if (n == 0)
            break;
        if (out.size() + n > room) {
            file.close();
            d->refuse(QStringLiteral("%1 解压后超过 %2 MB").arg(name).arg(kMaxInflated / (1024 * 1024)));
        }
        out.append(chunk, int(n));
    }
    file.close();
    // Closing checks the stored checksum against what was inflated.
    if (file.getZipError() != UNZ_OK || quint64(out.size()) != info.uncompressedSize)
        d->refuse(QStringLiteral("%1 的数据校验不符").arg(name));
    // Only parts that passed every check count toward the total.
    d->inflated += out.size();
    return out;
}

bool ZipParts::looksLikeZip(const QByteArray& head) {
    return head.startsWith(QByteArray("PK\x03\x04", 4));
}

bool ZipParts::looksLikeCompoundFile(const QByteArray& head) {
    return head.startsWith(QByteArray("\xD0\xCF\x11\xE0", 4));
}

namespace {
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// Where a relationship's target lies, from the folder of the part that names it.
QString resolve(const QString& folder, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Walks the target's segments from the folder: ".." drops one level but never goes above the
    // root, while "." and empty segments are skipped. From "xl/drawings", "../media/a.png" gives
    // "xl/media/a.png".
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (!p.isEmpty() && p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString attribute(const QXmlStreamReader& xml, QLatin1String name) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return QString();
}
} // namespace

QHash<QString, ZipParts::Relationship> ZipParts::relationships(const QString& part) {
    const QString folder = folderOf(part);
    const QString file = part.mid(part.lastIndexOf(QLatin1Char('/')) + 1);
    // The .rels file sits in a _rels folder beside the part: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels", and the empty part gives "_rels/.rels".
    const QString rels = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) +
                         QStringLiteral("_rels/") + file + QStringLiteral(".rels");
    QHash<QString, Relationship> out;
    // A part without a .rels file has no relationships.
    if (!contains(rels))
        return out;
    QXmlStreamReader xml(read(rels));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            Relationship r;
            // Type keeps only its last path segment, such as "officeDocument", which targetOfType
            // compares. External targets stay as written; internal ones are resolved against the
            // folder.
            r.type = attribute(xml, QLatin1String("Type")).section(QLatin1Char('/'), -1);
            r.external = attribute(xml, QLatin1String("TargetMode")) == QLatin1String("External");
            const QString target = attribute(xml, QLatin1String("Target"));
            r.target = r.external ? target : resolve(folder, target);
            // Keyed by Id; a repeated Id keeps the last entry.
            out.insert(attribute(xml, QLatin1String("Id")), r);
        }
    }
    if (xml.hasError())
        refuseXml(rels, xml);
    return out;
}

QString ZipParts::targetOfType(const QHash<QString, Relationship>& rels, const QString& type,
                               const QString& fallback) {
    // Takes the first internal relationship of the type in the hash's iteration order; when there
    // is none, it takes the caller's fallback path.
    for (const Relationship& r : rels)
        if (r.type == type && !r.external)
            return r.target;
    return fallback;
}

void ZipParts::refuseXml(const QString& part, const QXmlStreamReader& xml) const {
    // Names the part together with the parser's line and message.
    throw ImportRefused(QStringLiteral("这个%1已损坏，无法读取（%2 第 %3 行：%4）。")
                            .arg(d->kind, part)
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
}
