/*
 * Checks a question draft against the bank's rules and reports each problem as a Fault or a Doubt,
 * with text for the author. problems() runs the answer, option, score and picture checks, then
 * scans every text field for leftover page markup. readAnswer and readScore turn what an author
 * wrote into a standard form before the checks compare it. Nothing here touches the bank: each
 * function depends only on its arguments. The helpers in the anonymous namespace only build
 * Problem values and quote text.
 */
#include "bank/QuestionRules.h"

#include "text/StringHelper.h"

#include <QDir>
#include <QRegularExpression>

namespace QuestionRules {

namespace {

// Puts curly quotation marks around the author's text, so the messages can show exactly what was
// written.
QString quoted(const QString& s) {
    return QStringLiteral("“") + s + QStringLiteral("”");
}

Problem fault(Part part, const QString& text) {
    return {Problem::Fault, part, text};
}
Problem doubt(Part part, const QString& text) {
    return {Problem::Doubt, part, text};
}

} // namespace

QString readAnswer(const QString& text) {
    QString rest = text.trimmed();
    // Only one leading label is removed, and then the loop stops.
    for (const QString& label :
         {QStringLiteral("参考答案"), QStringLiteral("正确答案"), QStringLiteral("答案")}) {
        if (rest.startsWith(label)) {
            rest = rest.mid(label.size());
            break;
        }
    }
    // The letters are kept as a set, so repeats collapse and the output is alphabetical: "c，A c"
    // gives "AC".
    bool letters[5] = {};
    bool any = false;
    for (const QChar ch : std::as_const(rest)) {
        const char16_t u = ch.unicode();
        int letter = -1;
        // Each of the four ranges (ASCII upper and lower case, full-width upper and lower case)
        // maps its five letters to index 0–4.
        if (u >= u'A' && u <= u'E')
            letter = u - u'A';
        else if (u >= u'a' && u <= u'e')
            letter = u - u'a';
        else if (u >= u'Ａ' && u <= u'Ｅ')
            letter = u - u'Ａ';
        else if (u >= u'ａ' && u <= u'ｅ')
            letter = u - u'ａ';
        if (letter >= 0) {
            letters[letter] = true;
            any = true;
            continue;
        }
        // The label's colon, and whatever an author puts between letters.
        if (ch.isSpace() || QStringLiteral(",，、;；:：/.。|").contains(ch))
            continue;
        // Any other character returns the original, untrimmed text: "AF" comes back as "AF", and
        // answerProblem can then quote it.
        return text;
    }
    // A text made only of a label and separators, such as a bare label and colon, also stays as
    // written.
    if (!any)
        return text;
    QString out;
    for (int i = 0; i < 5; ++i)
        if (letters[i])
            out += QLatin1Char(char('A' + i));
    return out;
}

std::optional<Problem> answerProblem(QuestionKind kind, const QString& answer, const QStringList& options) {
    const QString letters = readAnswer(answer).trimmed();
    if (letters.isEmpty())
        return fault(Part::Answer, QStringLiteral("答案为空：应为字母 A–E"));
    static const QRegularExpression onlyLetters(QStringLiteral("\\A[A-E]+\\z"));
    // A text that readAnswer left as written fails this anchored match, so the fault quotes the
    // author's own answer.
    if (!onlyLetters.match(letters).hasMatch())
        return fault(Part::Answer, QStringLiteral("答案不是字母 A–E：\"") + answer + QLatin1Char('"'));
    for (const QChar ch : letters) {
        const int index = ch.unicode() - 'A';
        // This runs before the kind checks. So "AE" on a single choice with option E blank is
        // reported as a missing option, not as two letters.
        if (index >= options.size() || options.at(index).trimmed().isEmpty())
            return fault(Part::Answer, QStringLiteral("答案字母 %1 没有对应的选项").arg(ch));
    }
    if (kind == QuestionKind::Single && letters.size() != 1)
        return fault(Part::Answer, QStringLiteral("单项选择题的答案只能是一个字母，却是 %1").arg(letters));
    if (kind == QuestionKind::Multi && letters.size() == 1)
        return doubt(Part::Answer, QStringLiteral("多选题只有一个答案字母"));
    return std::nullopt;
}

std::optional<Problem> optionProblem(QuestionKind kind, const QStringList& options) {
    // value(4) is empty when the list has fewer than five entries, so a short list passes.
    if (kind == QuestionKind::Single && !options.value(4).trimmed().isEmpty())
        return doubt(Part::Options, QStringLiteral("四个选项的单选题填了选项E"));
    return std::nullopt;
}

QString readScore(const QString& score) {
    double v = 0;
    // !(v > 0) also rejects NaN; the accepted range is (0, 100].
    if (!StringHelper::TryStrToFloat(score.trimmed(), &v) || !(v > 0) || v > 100)
        return QString();
    return StringHelper::FloatToStr(v);
}

std::optional<Problem> scoreProblem(const QString& score) {
    if (readScore(score).isEmpty())
        return fault(Part::Score,
                     QStringLiteral("分值应为大于 0、不超过 100 的数，却是%1").arg(quoted(score.trimmed())));
    return std::nullopt;
}

bool isSafePictureName(const QString& name) {
    // The name is trimmed first, so leading blanks cannot hide a leading slash; line breaks inside
    // the name are still caught.
    const QString n = name.trimmed();
    for (const QChar ch : n)
        if (ch.category() == QChar::Other_Control)
            return false;
    if (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(n))
        return false;
    // A drive letter would make the name absolute where such paths exist.
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':') && n.at(0).isLetter())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Both slash kinds split the name, so "a\..\b" and "a/ .. /b" are refused, but "a..b" is
    // allowed.
    for (const QString& part : n.split(separators))
        if (part.trimmed() == QLatin1String(".."))
            return false;
    return true;
}

std::optional<Problem> pictureProblem(const QString& name) {
    if (name.trimmed().isEmpty() || isSafePictureName(name))
        return std::nullopt;
    return fault(
        Part::Picture,
        QStringLiteral("图片名称%1不在图片目录之内：应为图片目录中的文件名").arg(quoted(name.trimmed())));
}

QString markupLeftover(const QString& text) {
    // There are four alternatives: a tag name followed by ">", a blank, a slash or the end of
    // text; a named or numeric character reference ending in ";"; a bare "&nbsp"; and a value=
    // attribute holding a letter A–E.
    static const QRegularExpression leftover(
        QStringLiteral("</?[A-Za-z][A-Za-z0-9]*(?:>|(?=[\\s/]|\\z))"
                       "|&(?:#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"
                       "|&nbsp"
                       "|\\bvalue\\s*=\\s*['\"]?[A-Ea-e]\\b['\"]?"),
        QRegularExpression::CaseInsensitiveOption);
    return leftover.match(text).captured(0);
}

QVector<Problem> problems(const QuestionDraft& draft) {
    QVector<Problem> found;
    if (draft.topic.trimmed().isEmpty())
        found << fault(Part::Topic, QStringLiteral("题目为空"));
    if (draft.kind == QuestionKind::Case && draft.caseText.trimmed().isEmpty())
        found << fault(Part::Case, QStringLiteral("案例材料不能为空"));
    // The order of this list sets the order in which problems are reported.
    for (const auto& check :
         {answerProblem(draft.kind, draft.answer, draft.options), optionProblem(draft.kind, draft.options),
          scoreProblem(draft.score), pictureProblem(draft.picture)})
        if (check)
            found << *check;

    struct Text {
        Part part;
        QString name;
        // A pointer into the draft avoids copying; it is only used while this call runs.
        const QString* text;
    };
    QVector<Text> fields{{Part::Topic, QStringLiteral("题目"), &draft.topic}};
    if (draft.kind == QuestionKind::Case)
        fields.push_back({Part::Case, QStringLiteral("案例材料"), &draft.caseText});
    // At most five options are scanned, even when the list is longer.
    for (int i = 0; i < draft.options.size() && i < 5; ++i)
        fields.push_back(
            {Part::Options, QStringLiteral("选项") + QLatin1Char(char('A' + i)), &draft.options.at(i)});
    fields.push_back({Part::Analysis, QStringLiteral("解析"), &draft.analysis});
    for (const Text& f : std::as_const(fields)) {
        const QString left = markupLeftover(*f.text);
        if (!left.isEmpty())
            found << doubt(f.part, QStringLiteral("%1中留有网页标记%2").arg(f.name, quoted(left)));
    }
    return found;
}

QStringList texts(const QVector<Problem>& problems) {
    QStringList out;
    for (const Problem& p : problems)
        out << p.text;
    return out;
}

// Doubts alone give false.
bool hasFault(const QVector<Problem>& problems) {
    for (const Problem& p : problems)
        if (p.level == Problem::Fault)
            return true;
    return false;
}

} // namespace QuestionRules
