/*
 * Turns the HTML of an online test page into the cells of the collection grid, and holds small
 * helpers for the collect window. Each entry of ExtractPasses pairs a pattern with the grid column
 * it fills. FindMatches returns the whole text of every match, markup included, so CleanCell then
 * strips that column's fragments from Removals and, for the topic, its number prefix. The
 * remaining functions size grid columns, parse whole numbers, format paper titles and vet picture
 * names.
 */
#include "CollectRules.h"

#include "common/StringHelper.h"

#include <QDir>
#include <QRegularExpression>

namespace CollectRules {

// Twelve headers in grid-column order, each led by its own index, 0 to 11.
QStringList HeaderTexts() {
    return {QStringLiteral("0序号"),     QStringLiteral("1题号"),      QStringLiteral("2案例"),
            QStringLiteral("3题目"),     QStringLiteral("4选项A"),     QStringLiteral("5选项B"),
            QStringLiteral("6选项C"),    QStringLiteral("7选项D"),     QStringLiteral("8选项E"),
            QStringLiteral("9正确答案"), QStringLiteral("10详细解答"), QStringLiteral("11图片名称")};
}

const QVector<ExtractPass>& ExtractPasses() {
    // The page's markup as the online tests write it; the "." after the digits is
    // the any-character dot, so a number followed by "、" is found as well.
    static const QVector<ExtractPass> passes = {
        {QStringLiteral("<b>[0-9]+."), ColNumber},
        {QStringLiteral("<b>[0-9]+.</b>&nbsp;&nbsp;(.*?)<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;A:"),
         ColTopic},
        {QStringLiteral("value='A'(.*?)<br>"), ColOpA},
        {QStringLiteral("value='B'(.*?)<br>"), ColOpB},
        {QStringLiteral("value='C'(.*?)<br>"), ColOpC},
        {QStringLiteral("value='D'(.*?)<br>"), ColOpD},
        {QStringLiteral("value='E'(.*?)<br>"), ColOpE},
        {QStringLiteral("参考答案(.*?)题目分值"), ColAnswer},
        {QStringLiteral("详细解答(.*?)</font><br>"), ColAnalysis},
    };
    return passes;
}

// Returns captured(0), the whole match rather than the group, so callers must strip the
// surrounding markup. A pattern that does not compile, or a match that Qt gives up on, throws
// PatternError instead of returning a partial list.
QStringList FindMatches(const QString& pattern, const QString& text) {
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid())
        throw PatternError(QStringLiteral("正则表达式无效：") + pattern + QStringLiteral("\r") +
                           re.errorString() + QStringLiteral("（位置 ") +
                           QString::number(re.patternErrorOffset()) + QStringLiteral("）"));
    QStringList found;
    qsizetype offset = 0;
    // The subject is checked once; later searches resume inside the same text.
    QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption;
    // The bound is inclusive so that an empty match at the very end of the text can still be
    // found.
    while (offset <= text.size()) {
        const QRegularExpressionMatch m = re.match(text, offset, QRegularExpression::NormalMatch, options);
        if (!m.isValid())
            throw PatternError(QStringLiteral("正则表达式匹配中止（超出匹配限制或文本无效）：") + pattern);
        if (!m.hasMatch())
            break;
        found << m.captured(0);
        const qsizetype end = m.capturedEnd(0);
        if (end > m.capturedStart(0)) {
            offset = end;
        } else {
            // An empty match must not be found again at the same place.
            offset = end + 1;
            // Stepping over the low half of a surrogate pair keeps the next search from starting
            // inside a character.
            if (offset < text.size() && text.at(offset).isLowSurrogate())
                ++offset;
        }
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
    }
    return found;
}

// Lists the fragments CleanCell deletes from a cell of the given column; a column with no case
// here gets none and is left as matched.
QStringList Removals(int column) {
    switch (column) {
    case ColNumber:
        return {QStringLiteral("<b>"), QStringLiteral("&nbsp;")};
    case ColTopic:
        return {QStringLiteral("<b>"), QStringLiteral("</b>"), QStringLiteral("<br>"), QStringLiteral("A:"),
                QStringLiteral("&nbsp;")};
    case ColOpA:
    case ColOpB:
    case ColOpC:
    case ColOpD:
    case ColOpE: {
        // The offset from ColOpA picks the letter: an offset of 2 gives 'C'.
        const QChar letter = QLatin1Char(char('A' + (column - ColOpA)));
        return {QStringLiteral("value='") + letter + QStringLiteral("'>&nbsp;&nbsp;"),
                QStringLiteral("<br>")};
    }
    case ColAnswer:
        return {QStringLiteral("&nbsp;"), QStringLiteral("题目分值"), QStringLiteral("参考答案:"),
                QStringLiteral(" ")};
    case ColAnalysis:
        return {QStringLiteral("详细解答:"), QStringLiteral("</font><br>"), QStringLiteral("<br>"),
                QStringLiteral("&nbsp;")};
    default:
        return {};
    }
}

// QString::remove drops each occurrence of the prefix (TextBefore's result plus the dot), not only
// the one at the start.
QString RemoveNumberPrefix(const QString& text) {
    const QString prefix = TextBefore(text, 0, QStringLiteral(".")) + QLatin1Char('.');
    QString out = text;
    out.remove(prefix, Qt::CaseSensitive);
    return out;
}

QString CleanCell(int column, const QString& text) {
    QString out = text;
    for (const QString& r : Removals(column))
        out.remove(r, Qt::CaseSensitive);
    if (column == ColTopic)
        out = RemoveNumberPrefix(out);
    return out;
}

// Subtracts the two first columns and 50 more, then divides by ten. With 800, 40 and 60, 650 is
// left, giving 65. 655 gives 65 remainder 5, which rounds to the even 66, while 645 stays 64. A
// sum of -7 floors to -1 remainder 3 and stays -1.
int SpreadColumnWidth(int gridWidth, int col0Width, int col1Width) {
    const long long num = (long long)gridWidth - col0Width - col1Width - 50;
    // Floor division, then round the remainder to nearest, ties to even.
    long long q = num / 10;
    long long r = num % 10;
    if (r < 0) {
        r += 10;
        --q;
    }
    if (r > 5 || (r == 5 && (q % 2 != 0)))
        ++q;
    return int(q);
}

// Accepts leading spaces or tabs, an optional sign, and digits only. " 12" gives 12, while "12 "
// or "1.5" throws. A digit run too large for int fails toInt and throws the same way.
int ToWholeNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\A[ \\t]*[+-]?[0-9]+\\z"));
    bool ok = false;
    int value = 0;
    if (re.match(text).hasMatch())
        value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            (QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value")).toStdString());
    return value;
}

// Pads the magnitude to three digits and puts the sign in front: 7 gives "007", -7 gives "-007",
// and 1234 stays "1234". The magnitude is widened so that INT_MIN can be negated.
QString PaperTitle(int n, const QString& itemText) {
    const long long magnitude = n < 0 ? -(long long)n : n;
    QString digits = QString::number(magnitude);
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    return (n < 0 ? QStringLiteral("-") : QString()) + digits + itemText;
}

// Refuses a name that starts with a separator, is absolute, begins with a drive letter and colon,
// or has ".." as any part between / or \. So "a/../b.jpg" is refused, but "..b.jpg" is not.
bool IsSafePictureName(const QString& name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return false;
    // A drive letter would make the name absolute where such paths exist.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString& part : name.split(separators))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

} // namespace CollectRules
