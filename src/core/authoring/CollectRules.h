#pragma once
// The collection window's rules that need no widgets: the nine extraction
// patterns of a test page, the clean-up of one extracted cell, the column-width
// rule and the small conversions of the save and import commands. What a
// question must be is QuestionRules'.

#include "bank/QuestionRules.h"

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
// them), inner markup is decoded (DecodeMarkup) and an answer is read as
// QuestionRules::readAnswer reads it.
QString CleanCell(int column, const QString& text);
// The question number at the start of a question text (digits and the one
// character after them, as the pattern matched it); nothing inside the text.
QString RemoveNumberPrefix(const QString& text);
// Page markup inside a text: <br> becomes a line break, other tags go, and
// character references (&amp; &lt; &#12290; &#x3002; …) become their characters.
// Unknown references stay as written.
QString DecodeMarkup(const QString& text);
// Width of each of the columns 2 to 11: (W − C0 − C1 − 50) / 10, nearest whole
// pixel with an exact half going to the even neighbour.
int SpreadColumnWidth(int gridWidth, int col0Width, int col1Width);

// A whole number in decimal (optional sign, leading blanks allowed); throws
// std::invalid_argument with "'text' is not a valid integer value" otherwise.
int ToWholeNumber(const QString& text);

// n with at least three digits followed directly by the item text.
QString PaperTitle(int n, const QString& itemText);

// The question a grid row holds as the save command of its kind stores it: the
// cells as they are, the kind's fixed score (1 for single choice, else 2) and
// the case material the row belongs to.
QuestionDraft RowDraft(QuestionKind kind, const QStringList& cells, const QString& caseText = QString());
// Whether the save refuses a row for the problem instead of asking the author:
// only a picture name outside the picture folder, which the bank manager would
// then refuse on every edit.
bool RefusesSave(const QuestionRules::Problem& problem);

} // namespace CollectRules
