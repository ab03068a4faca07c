/*
 * Builds small .docx and .xlsx packages in memory for tests. para and picture produce
 * WordprocessingML fragments that a test joins into Docx::body. docx wraps the body, the numbering
 * and the media in the content-types part, the package relationships and the document
 * relationships. xlsx does the same for a one-sheet workbook with a shared-strings part. Both hand
 * their list of entries to zip, which writes them into a QuaZip archive over a QBuffer, so nothing
 * touches the disk and an empty byte array is the only sign of failure.
 */
#pragma once
// Small Word documents and Excel workbooks built by the tests themselves, with
// the same zip library the program reads them with: only the parts a reader
// needs, written as Word and Excel write them.

#include <QBuffer>
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace OfficeFiles {

using Entries = QVector<QPair<QString, QByteArray>>;

// Entries are written in the order given. If the archive or any entry cannot be opened, the partly
// written bytes are dropped and an empty array is returned.
inline QByteArray zip(const Entries& entries) {
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array returned at the end holds the finished
    // archive.
    QBuffer buffer(&bytes);
    QuaZip archive(&buffer);
    if (!archive.open(QuaZip::mdCreate))
        return QByteArray();
    for (const auto& e : entries) {
        QuaZipFile file(&archive);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)))
            return QByteArray();
        file.write(e.second);
        file.close();
    }
    // Closing the archive writes the zip central directory at its end; until then bytes does not
    // hold a readable zip.
    archive.close();
    return bytes;
}

// These namespaces are declared on both w:document and w:numbering. picture relies on the a and r
// prefixes declared here; it declares wp and pic itself.
const QByteArray kWordNs = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                           "xmlns:v=\"urn:schemas-microsoft-com:vml\"";

// A paragraph of plain text; with numId, numbered at that list and level.
inline QByteArray para(const QString& text, int numId = 0, int level = 0) {
    QByteArray p = "<w:p>";
    // numId 0 means not numbered, so no w:pPr is written. For example, para("x", 3, 1) writes a
    // ListParagraph style with ilvl 1 and numId 3.
    if (numId)
        p += "<w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"" +
             QByteArray::number(level) + "\"/><w:numId w:val=\"" + QByteArray::number(numId) +
             "\"/></w:numPr></w:pPr>";
    // Empty text gives a bare <w:p></w:p> with no run. toHtmlEscaped escapes <, >, & and quotes,
    // so the text cannot break the XML.
    if (!text.isEmpty())
        p += "<w:r><w:t xml:space=\"preserve\">" + text.toHtmlEscaped().toUtf8() + "</w:t></w:r>";
    return p + "</w:p>";
}

// An inline picture as Word embeds it (DrawingML, relationship id rel).
inline QByteArray picture(const QByteArray& rel) {
    // Returns a run, not a paragraph, so the test must place it inside a w:p. rel must match an id
    // that docx writes, such as "rId10" for the first media entry.
    return "<w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
           "wordprocessingDrawing\"><a:graphic><a:graphicData><pic:pic "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill><a:blip "
           "r:embed=\"" +
           rel + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

struct Docx {
    QByteArray body;      // paragraphs
    QByteArray numbering; // the w:numbering element's children; none when empty
    Entries media;        // "media/image1.png" → bytes, related as rId<n> from rId10 on
};

inline QByteArray docx(const Docx& d) {
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The numbering part takes rId1 and media start at rId10, so the two sets of ids cannot
    // collide.
    if (!d.numbering.isEmpty())
        rels += "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/numbering\" Target=\"numbering.xml\"/>";
    // For example, media {"media/image1.png", "media/image2.png"} become rId10 and rId11. Their
    // targets are relative to word/, matching where the entries are stored below.
    for (int i = 0; i < d.media.size(); ++i)
        rels += "<Relationship Id=\"rId" + QByteArray::number(10 + i) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"" +
                d.media[i].first.toUtf8() + "\"/>";
    rels += "</Relationships>";
    // The content-types part gives only a default for the .xml extension; media extensions and
    // part overrides get no entry of their own.
    Entries e = {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {QStringLiteral("word/document.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " +
                                                  kWordNs + "><w:body>" + d.body +
                                                  "<w:sectPr/></w:body></w:document>"},
        {QStringLiteral("word/_rels/document.xml.rels"), rels},
    };
    // The numbering part is added only together with its rId1 relationship above, so the two are
    // either both present or both absent.
    if (!d.numbering.isEmpty())
        e.push_back(
            {QStringLiteral("word/numbering.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering " +
                                                       kWordNs + ">" + d.numbering + "</w:numbering>"});
    // Each media entry is stored under word/ plus its name, the same path its relationship target
    // points to.
    for (const auto& m : d.media)
        e.push_back({QStringLiteral("word/") + m.first, m.second});
    return zip(e);
}

// A workbook of one sheet "题库" whose sheetData is given, with shared strings.
inline QByteArray xlsx(const QByteArray& sheetData, const QStringList& shared = {},
                       const QByteArray& sharedXml = QByteArray()) {
    // Shared strings are indexed in order: first the entries of shared, then any raw si elements
    // in sharedXml, which therefore start at index shared.size(). For example, with shared
    // {"甲","乙"}, a cell with t="s" and <v>1</v> reads 乙.
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString& s : shared)
        sst += "<si><t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    sst += sharedXml + "</sst>";
    // Used for both the workbook and the worksheet root elements.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The sheet is reached through relationship rId7 and stored as worksheets/questions.xml, so a
    // reader has to follow the workbook relationships to find it. The shared strings are found the
    // same way, through rId8.
    return zip({
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns +
                                                "><sheets><sheet name=\"题库\" sheetId=\"1\" r:id=\"rId7\"/>"
                                                "</sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId7\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/questions.xml\"/>"
         "<Relationship Id=\"rId8\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/questions.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>" + sheetData +
             "</sheetData></worksheet>"},
        {QStringLiteral("xl/sharedStrings.xml"), sst},
    });
}

} // namespace OfficeFiles
