#include "authoring/CollectRules.h"

#include "bank/QuestionRules.h"

#include "text/StringHelper.h"

#include <QHash>
#include <QRegularExpression>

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
QString entity(const QString& name) {
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},     {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},      {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},    {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},   {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},   {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("middot"), QStringLiteral("·")},  {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("mdash"), QStringLiteral("—")},   {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("times"), QStringLiteral("×")},   {QStringLiteral("divide"), QStringLiteral("÷")},
        {QStringLiteral("yen"), QStringLiteral("¥")},     {QStringLiteral("copy"), QStringLiteral("©")},
        {QStringLiteral("reg"), QStringLiteral("®")},     {QStringLiteral("sect"), QStringLiteral("§")},
        {QStringLiteral("deg"), QStringLiteral("°")},     {QStringLiteral("permil"), QStringLiteral("‰")},
    };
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
    return named.value(name);
}
} // namespace

QString DecodeMarkup(const QString& text) {
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^<>]*>"));
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]{2,8});"));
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

QString CleanCell(int column, const QString& text) {
    const QString nbsp = QStringLiteral("&nbsp;");
    QString out = text;
    switch (column) {
    case ColNumber:
        for (const QString& r : Removals(column))
            out.remove(r, Qt::CaseSensitive);
        return out;
    case ColTopic: {
        // "<b>12.</b>&nbsp;&nbsp;text<br>&nbsp;…&nbsp;A:" as the pattern matched it.
        out = dropPrefix(out, QStringLiteral("<b>"));
        out = RemoveNumberPrefix(out);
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
        // An input element with further attributes keeps its markup, so that
        // the author sees the cell needs a hand.
        if (!out.startsWith(r[0])) {
            out.remove(r[1]);
            return out;
        }
        out = dropSuffix(out.mid(r[0].size()), r[1]);
        return DecodeMarkup(out).trimmed();
    }
    case ColAnswer:
        out = dropSuffix(out, QStringLiteral("题目分值"));
        out = dropPrefix(out, QStringLiteral("参考答案"));
        out.remove(nbsp);
        out = DecodeMarkup(out).trimmed();
        if (out.startsWith(QLatin1Char(':')) || out.startsWith(QChar(0xFF1A)))
            out = out.mid(1);
        return QuestionRules::readAnswer(out.trimmed());
    case ColAnalysis:
        out = dropSuffix(out, QStringLiteral("</font><br>"));
        out = dropPrefix(out, QStringLiteral("详细解答"));
        if (out.startsWith(QLatin1Char(':')) || out.startsWith(QChar(0xFF1A)))
            out = out.mid(1);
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
