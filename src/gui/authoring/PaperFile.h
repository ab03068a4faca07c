#pragma once
// A paper file an author picks for the bank manager: a text file in the
// plain-text form, or a Word document (.docx) read into the same form with
// its pictures as JPEGs. An old Word document (.doc) is refused with the
// advice to save it as .docx.

#include "authoring/DocxText.h"
#include "authoring/PaperText.h"

#include <QString>
#include <QVector>

namespace PaperFile {

struct Read {
    PaperText::Paper paper;
    // What the file was read as, for the summary: "文件编码：GB18030", or
    // "Word 文档，图片 2 张".
    QString source;
    bool word = false;
    QVector<DocxText::Placed> pictures; // a Word document's, named by their questions
};

// The file dialog's filter.
QString filter();
// Throws BankEditor::Refused for a file that cannot be read, PaperText::ParseError
// for one that does not follow the form (a Word document's line is its paragraph).
// Reports the reading of the lines; throws ImportProgress::Stopped when told to stop.
// Touches no widget and no bank: it may run on a thread of its own.
Read read(const QString& path, const ImportProgress::Report& report = {});

} // namespace PaperFile
