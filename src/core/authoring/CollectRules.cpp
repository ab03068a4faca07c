#include "authoring/CollectRules.h"

#include "bank/QuestionRules.h"

#include "text/StringHelper.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace CollectRules {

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
            if (offset < text.size() && text.at(offset).isLowSurrogate())
                ++offset;
        }
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
    }
    return found;
}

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

QString RemoveNumberPrefix(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    if (i == 0 || i >= text.size())
        return text;
    // The character after the digits is what the pattern's dot matched.
    int after = i + 1;
    if (text.at(i).isHighSurrogate() && after < text.size())
        ++after;
    return text.mid(after);
}

namespace {
struct NamedReference {
    const char* name;
    const char16_t* text;
};
// Every named character reference of HTML5, generated from the standard's list.
const NamedReference kNamed[] = {
#include "text/HtmlEntities.inc"
};

QString entity(const QString& name) {
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // No NUL, no lone surrogate, nothing beyond Unicode.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString();
        const char32_t c = char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    // A no-break space of the page is layout: a plain space in the cell.
    if (name == QLatin1String("nbsp"))
        return QStringLiteral(" ");
    const auto end = std::end(kNamed);
    const auto it =
        std::lower_bound(std::begin(kNamed), end, name, [](const NamedReference& r, const QString& n) {
            return QStringView(n).compare(QLatin1String(r.name), Qt::CaseSensitive) > 0;
        });
    if (it == end || name != QLatin1String(it->name))
        return QString();
    return QString::fromUtf16(it->text);
}
} // namespace

QString DecodeMarkup(const QString& text) {
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^<>]*>"));
    static const QRegularExpression ref(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString out = text;
    out.replace(br, QStringLiteral("\n"));
    out.remove(tag);
    // References last, so that "&lt;b&gt;" stays the text "<b>".
    QString decoded;
    qsizetype last = 0;
    for (auto it = ref.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString value = entity(m.captured(1));
        if (value.isEmpty())
            continue;
        decoded += QStringView(out).mid(last, m.capturedStart(0) - last);
        decoded += value;
        last = m.capturedEnd(0);
    }
    decoded += QStringView(out).mid(last);
    return decoded;
}

namespace {
QString dropPrefix(const QString& text, const QString& prefix) {
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}
QString dropSuffix(const QString& text, const QString& suffix) {
    return text.endsWith(suffix) ? text.left(text.size() - suffix.size()) : text;
}
} // namespace

namespace {
// Blanks and no-break spaces as the page writes them between a label and its text.
qsizetype spacingAt(const QString& text, qsizetype from) {
    static const QRegularExpression spacing(
        QStringLiteral("\\G(?:\\s|\\x{3000}|&nbsp;|&#160;|&#xA0;|&emsp;|&ensp;)*"),
        QRegularExpression::CaseInsensitiveOption);
    return spacing.match(text, from).capturedEnd();
}

// A label's colon (ASCII or full-width) with the blanks around it: "详细解答 : 甲" → "甲".
QString dropColon(const QString& text) {
    const qsizetype at = spacingAt(text, 0);
    if (at < text.size() && (text.at(at) == QLatin1Char(':') || text.at(at) == QChar(0xFF1A)))
        return text.mid(spacingAt(text, at + 1));
    return text;
}

// Where the input element that starts the cell ends: after its ">", whatever
// attributes it has (a quoted value may hold a ">"); -1 when it does not end.
qsizetype elementEnd(const QString& text) {
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        } else if (c == QLatin1Char('<')) {
            return -1; // the next tag began first
        }
    }
    return -1;
}
} // namespace

QString CleanCell(int column, const QString& text) {
    const QString nbsp = QStringLiteral("&nbsp;");
    QString out = text;
    switch (column) {
    case ColNumber:
        for (const QString& r : Removals(column))
            out.remove(r, Qt::CaseSensitive);
        // "<b>12</b>": the pattern's dot took the "<" of the closing tag.
        if (out.endsWith(QLatin1Char('<')))
            out.chop(1);
        return out;
    case ColTopic: {
        // "<b>12.</b>&nbsp;&nbsp;text<br>&nbsp;…&nbsp;A:" as the pattern matched it.
        out = dropPrefix(out, QStringLiteral("<b>"));
        static const QRegularExpression bareNumber(QStringLiteral("\\A[0-9]+</b>"));
        // A number without a point: its digits and the closing tag go together.
        const QRegularExpressionMatch bare = bareNumber.match(out);
        out = bare.hasMatch() ? out.mid(bare.capturedEnd()) : RemoveNumberPrefix(out);
        out = dropPrefix(out, QStringLiteral("</b>"));
        out = dropSuffix(out, QStringLiteral("A:"));
        while (out.endsWith(nbsp))
            out.chop(nbsp.size());
        out = dropSuffix(out, QStringLiteral("<br>"));
        // A no-break space inside the text is layout, as before.
        out.remove(nbsp);
        return DecodeMarkup(out).trimmed();
    }
    case ColOpA:
    case ColOpB:
    case ColOpC:
    case ColOpD:
    case ColOpE: {
        const QStringList r = Removals(column);
        const QString value = QStringLiteral("value='") + QChar(u'A' + (column - ColOpA)) + QLatin1Char('\'');
        // The rest of the option's input element goes whatever its attributes
        // ("id='x13'", "checked") and spacing; a cell that is not this column's
        // option keeps its markup, so that the author sees it needs a hand.
        const qsizetype end = out.startsWith(value) ? elementEnd(out) : -1;
        if (end < 0) {
            out.remove(r[1]);
            return out;
        }
        out = dropSuffix(out.mid(spacingAt(out, end)), r[1]);
        return DecodeMarkup(out).trimmed();
    }
    case ColAnswer:
        out = dropSuffix(out, QStringLiteral("题目分值"));
        out = dropPrefix(out, QStringLiteral("参考答案"));
        out.remove(nbsp);
        out = dropColon(DecodeMarkup(out));
        return QuestionRules::readAnswer(out.trimmed());
    case ColAnalysis:
        out = dropSuffix(out, QStringLiteral("</font><br>"));
        out = dropPrefix(out, QStringLiteral("详细解答"));
        out = dropColon(out);
        out.remove(nbsp);
        return DecodeMarkup(out).trimmed();
    default:
        return out;
    }
}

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

QString PaperTitle(int n, const QString& itemText) {
    const long long magnitude = n < 0 ? -(long long)n : n;
    QString digits = QString::number(magnitude);
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    return (n < 0 ? QStringLiteral("-") : QString()) + digits + itemText;
}

QuestionDraft RowDraft(QuestionKind kind, const QStringList& cells, const QString& caseText) {
    QuestionDraft d;
    d.kind = kind;
    d.caseText = caseText;
    d.topic = cells.value(ColTopic);
    for (int i = 0; i < 5; ++i)
        d.options[i] = cells.value(ColOpA + i);
    d.answer = cells.value(ColAnswer);
    d.score = kind == QuestionKind::Single ? QStringLiteral("1") : QStringLiteral("2");
    d.analysis = cells.value(ColAnalysis);
    d.picture = cells.value(ColPicName);
    return d;
}

bool RefusesSave(const QuestionRules::Problem& problem) {
    return problem.part == QuestionRules::Part::Picture;
}

} // namespace CollectRules
