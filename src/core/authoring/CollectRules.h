#pragma once
// The collection window's rules that need no widgets: the nine extraction
// patterns of a test page, the clean-up of one extracted cell, the column-width
// rule and the small conversions of the save and import commands.

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace CollectRules {

// Grid columns of the collection grid.
enum Column {
    ColSerial = 0,
    ColNumber = 1,
    ColCase = 2,
    ColTopic = 3,
    ColOpA = 4,
    ColOpB = 5,
    ColOpC = 6,
    ColOpD = 7,
    ColOpE = 8,
    ColAnswer = 9,
    ColAnalysis = 10,
    ColPicName = 11,
    ColumnCount = 12
};

QStringList HeaderTexts(); // "0序号" … "11图片名称"

struct ExtractPass {
    QString pattern;
    int column;
};
// The nine passes in the order they run.
const QVector<ExtractPass>& ExtractPasses();

// A pattern that cannot be compiled, or a match the engine gave up on (match
// or stack limit). Either would otherwise look like "no match".
class PatternError : public std::runtime_error {
public:
    explicit PatternError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Every match of pattern in text, whole matched text, left to right without
// overlap; Unicode, dot matches line breaks, case-sensitive, lazy quantifiers as
// written. Throws PatternError.
QStringList FindMatches(const QString& pattern, const QString& text);

// The removals of one column, in order (empty for columns that are not cleaned).
QStringList Removals(int column);
// One cell after the clean-up of its column: the markup the pass's pattern
// matched around the text goes (labels and number only where the pattern puts
// them), inner markup is decoded (DecodeMarkup) and an answer becomes its letters.
QString CleanCell(int column, const QString& text);
// The question number at the start of a question text (digits and the one
// character after them, as the pattern matched it); nothing inside the text.
QString RemoveNumberPrefix(const QString& text);
// Page markup inside a text: <br> becomes a line break, other tags go, and
// character references (&amp; &lt; &#12290; &#x3002; …) become their characters.
// Unknown references stay as written.
QString DecodeMarkup(const QString& text);
// An answer written with separators or a label ("A、C", "A C D ", "参考答案：B")
// becomes the letters A–E, each once, in alphabetical order. A text that holds
// anything besides the letters, blanks, separators and the label stays as it is.
QString NormalizeAnswer(const QString& text);

// What may be wrong with a row about to be saved as a question of the given
// kind (1 single choice, 2 multiple choice, 3 case); empty when nothing is.
// Single-choice questions of this examination have four options (A–D).
QStringList RowWarnings(int kind, const QString& topic, const QString& optionE, const QString& answer);

// Width of each of the columns 2 to 11: (W − C0 − C1 − 50) / 10, nearest whole
// pixel with an exact half going to the even neighbour.
int SpreadColumnWidth(int gridWidth, int col0Width, int col1Width);

// A whole number in decimal (optional sign, leading blanks allowed); throws
// std::invalid_argument with "'text' is not a valid integer value" otherwise.
int ToWholeNumber(const QString& text);

// n with at least three digits followed directly by the item text.
QString PaperTitle(int n, const QString& itemText);

// A picture name may name a file in the picture folder or below it, never an
// absolute path or one that climbs out with "..".
bool IsSafePictureName(const QString& name);

} // namespace CollectRules
