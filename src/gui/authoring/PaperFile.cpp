/*
 * Reads a paper file into a parsed paper and a short source description. Old Word documents are
 * refused first. A file that is neither named .docx nor zip-shaped is decoded as text and parsed.
 * Anything else is read as a Word document: its text is parsed, pictures Qt can convert to JPEG
 * are kept and placed on questions, and the rest become warnings. Decoding and Word errors are
 * rethrown as BankEditor::Refused naming the path.
 */
#include "authoring/PaperFile.h"

#include "authoring/BankEditor.h"
#include "authoring/ZipParts.h"
#include "text/TextFile.h"
#include "widgets/JpegPicture.h"

#include <QFile>
#include <QFileInfo>

namespace PaperFile {

QString filter() {
    return QStringLiteral("试卷文件 (*.txt *.docx);;文本文件 (*.txt);;Word 文档 (*.docx);;所有文件 (*)");
}

Read read(const QString& path, const ImportProgress::Report& report) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BankEditor::Refused(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString name = QFileInfo(path).fileName();
    const auto refused = [&](const QString& why) {
        return BankEditor::Refused(QStringLiteral("文件“%1”没有导入：%2").arg(path, why));
    };
    // Checked before the format choice, so an old Word file is refused whatever its name.
    if (DocxText::isOldWord(name, bytes))
        throw refused(DocxText::refusalForOldWord());
    Read r;
    // A zip under any other name still goes the Word way.
    if (!name.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive) && !ZipParts::looksLikeZip(bytes)) {
        TextFile::Decoded decoded;
        try {
            decoded = TextFile::decode(bytes);
        } catch (const TextFile::DecodeError& e) {
            throw refused(e.message());
        }
        r.paper = PaperText::Parse(decoded.text, report);
        r.source = QStringLiteral("文件编码：") + decoded.encoding;
        return r;
    }
    DocxText::Document doc;
    try {
        doc = DocxText::read(bytes);
    } catch (const ImportRefused& e) {
        throw refused(e.message());
    }
    try {
        r.paper = PaperText::Parse(doc.text, report);
    } catch (const PaperText::ParseError& e) {
        // Rethrown with the same line and a note that each paragraph counts as a line.
        throw PaperText::ParseError(
            e.line(),
            e.message() + QStringLiteral("（Word 文档按段落数行，空段落和段落中的换行也各算一行）"));
    }
    r.word = true;
    // Word warnings follow the parser's own.
    r.paper.warnings << doc.warnings;
    // The bank holds JPEGs; a picture Qt cannot read (a Windows metafile, say) stays out.
    QVector<DocxText::Picture> pictures;
    for (DocxText::Picture pic : doc.pictures) {
        QString problem;
        // Only the problem text decides; the converted bytes are discarded.
        JpegPicture::asJpeg(pic.bytes, &problem);
        if (problem.isEmpty())
            pictures << pic;
        else
            r.paper.warnings
                << QStringLiteral("第 %1 行：图片 %2 %3，没有导入").arg(pic.line).arg(pic.part, problem);
    }
    // Only the accepted pictures are placed.
    r.pictures = DocxText::placePictures(&r.paper, pictures);
    r.source = QStringLiteral("Word 文档，图片 %1 张（随试卷一起保存）").arg(r.pictures.size());
    return r;
}

} // namespace PaperFile
