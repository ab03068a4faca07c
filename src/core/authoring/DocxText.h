#pragma once
// A paper written in Word (.docx) as the lines of the plain-text form
// (docs/paper-format.md), so that it goes through the same reader as a text
// file: paragraphs in order, Word's automatic numbering turned back into the
// numbers and letters it shows ("1.", "A."), and the pictures in the
// paragraphs with the line they sit on. No widgets: converting a picture is
// the caller's.

#include "authoring/ImportRefused.h"
#include "authoring/PaperText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace DocxText {

struct Picture {
    int line = 0;     // the line of the text it sits on, from 1
    QString part;     // where it is in the file, e.g. "word/media/image1.png"
    QByteArray bytes; // as stored in the file
};

struct Document {
    QString text; // one line per paragraph (and per line break inside one)
    QVector<Picture> pictures;
    // What was found but could not be taken (a linked picture, a missing part):
    // "第 N 行：…".
    QStringList warnings;
};

// Throws ImportRefused for a file that is no readable Word document.
Document read(const QByteArray& docx);

// A file that is an old binary Word document (.doc), by its name or by its
// first bytes; such a file is refused with RefusalForOldWord().
bool isOldWord(const QString& fileName, const QByteArray& head);
QString refusalForOldWord();

// A picture as the bank will hold it.
struct Placed {
    QString name;
    QByteArray jpeg;
};

// Gives each picture to the question or case material whose text it sits in
// and names it after it (title, kind and place: "民法模拟_单选3.jpg",
// "民法模拟_案例1.jpg"); a case question's picture goes to its material. A
// picture outside any question, or a second picture of one, is not taken and
// is named in the paper's warnings with its line. The pictures must be JPEG
// bytes already.
QVector<Placed> placePictures(PaperText::Paper* paper, const QVector<Picture>& pictures);

} // namespace DocxText
