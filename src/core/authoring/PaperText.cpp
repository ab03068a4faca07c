/*
 * Reads and writes the plain-text form of a paper. Parse splits the text into lines, classify
 * names each line by its leading marker, and Parser walks the lines as a state machine holding the
 * current section, question and case, with m_cur pointing at the string that continuation lines
 * extend. Each question is checked against QuestionRules when the next number, heading or the end
 * arrives: the first fault throws ParseError with its line, and lesser problems become warnings.
 * Write produces text that the same classify reads back, escaping with a backslash any continued
 * line that would otherwise read as a marker. GridRows flattens the questions into table rows.
 */
#include "authoring/PaperText.h"

#include "bank/QuestionRules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace PaperText {

namespace {

// Canonical field names: exam-book synonyms such as 参考答案 and 【解析】 are mapped onto these, so the
// parser compares only against this set.
const QString kTitleKey = QStringLiteral("试卷");
const QString kKindKey = QStringLiteral("类别");
const QString kAnswerKey = QStringLiteral("答案");
const QString kScoreKey = QStringLiteral("分值");
const QString kAnalysisKey = QStringLiteral("解析");
const QString kPictureKey = QStringLiteral("图片");
const QString kCaseHeading = QStringLiteral("【案例】");
const QString kReal = QStringLiteral("真题");
const QString kMock = QStringLiteral("模拟");

// Blank lines are skipped, Text continues whatever m_cur points at, and every other kind starts or
// ends something.
enum class Tok { Blank, Text, Heading, Number, Option, Field };

struct Classified {
    Tok tok = Tok::Text;
    QString key;  // heading text, option letter or field name
    QString rest; // text after the marker
    int number = 0;
};

// A letter of an option label, full-width or not, as an index from 0; -1 for others.
int letterIndex(const QString& letter) {
    // Half-width A–E and full-width Ａ–Ｅ map to 0–4, so "Ｃ" gives 2; an empty string or any other
    // letter gives -1.
    const char16_t u = letter.isEmpty() ? 0 : letter.at(0).unicode();
    if (u >= u'A' && u <= u'E')
        return u - u'A';
    if (u >= u'Ａ' && u <= u'Ｅ')
        return u - u'Ａ';
    return -1;
}

// The label of option `index` inside a line of options ("A．甲  B．乙"): "B." "B．"
// "B、" after a blank, or "(B)" "（B）" anywhere.
const QRegularExpression& innerLabel(int index) {
    // One pattern per letter, built once. The lookbehind requires an ASCII or ideographic blank
    // before an unbracketed label, so a "B." glued to the preceding text is not split; bracketed
    // labels need no blank.
    static const QVector<QRegularExpression> labels = [] {
        QVector<QRegularExpression> out;
        for (int i = 0; i < 5; ++i) {
            const QString l = QStringLiteral("[%1%2]").arg(QChar(u'A' + i)).arg(QChar(u'Ａ' + i));
            out << QRegularExpression(
                QStringLiteral("(?<=[\\s\\x{3000}])%1\\s*[.．、]|[(（]\\s*%1\\s*[)）]").arg(l));
        }
        return out;
    }();
    return labels.at(index);
}

// The texts of options first, first + 1, … that one line holds, split at the
// labels of the following letters in order.
QStringList splitOptions(const QString& rest, int first) {
    // Only the next letter in order is looked for. With first 0, "甲  B．乙  C．丙" gives ["甲  ", "乙
    // ", "丙"]. For "甲  C．丙" the B search fails, so the whole line stays as option A. Trailing
    // blanks are kept and trimmed later.
    QStringList texts;
    QString left = rest;
    for (int next = first + 1; next < 5; ++next) {
        const QRegularExpressionMatch m = innerLabel(next).match(left);
        if (!m.hasMatch())
            break;
        texts << left.left(m.capturedStart());
        left = left.mid(m.capturedEnd());
    }
    texts << left;
    return texts;
}

// The kind a section heading of an exam book names ("二、多项选择题（每题 2 分）"); 0 for none.
QuestionKind kindOfBookHeading(const QString& line) {
    // Accepts one to three Chinese numerals, a separator and one of six section names, optionally
    // followed by a bracket, colon or comma and anything after it. Text glued to the name without
    // such a mark is not a heading.
    static const QRegularExpression heading(
        QStringLiteral("\\A[\\s\\x{3000}]*[一二三四五六七八九十]{1,3}\\s*[、.．]\\s*"
                       "(单项选择题|单选题|多项选择题|多选题|案例分析题|案例题)\\s*(?:[（(：:，,].*)?\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = heading.match(line);
    if (!m.hasMatch())
        return QuestionKind::None;
    const QString name = m.captured(1);
    // The first character of the name decides: 单 is single choice, 多 is multiple choice, and the
    // two case names give Case.
    return name.startsWith(QStringLiteral("单"))   ? QuestionKind::Single
           : name.startsWith(QStringLiteral("多")) ? QuestionKind::Multi
                                                   : QuestionKind::Case;
}

// What one line of the file is. The writer escapes every text line that this
// would read as anything but text, so reading and writing share this one rule.
Classified classify(const QString& line) {
    static const QRegularExpression number(
        QStringLiteral("\\A\\s*(?:([0-9]{1,6})\\s*[.．、]|[(（]\\s*([0-9]{1,6})\\s*[)）])(.*)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression option(
        QStringLiteral("\\A\\s*(?:([A-EＡ-Ｅ])\\s*[.．、]|[(（]\\s*([A-EＡ-Ｅ])\\s*[)）])(.*)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression field(
        QStringLiteral("\\A\\s*(试卷|类别|答案|参考答案|分值|解析|详细解答|图片)\\s*[：:](.*)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    // Exam books' names of the fields, and their bracketed markers.
    static const QHash<QString, QString> fieldNames = {
        {QStringLiteral("参考答案"), kAnswerKey},   {QStringLiteral("详细解答"), kAnalysisKey},
        {QStringLiteral("【答案】"), kAnswerKey},   {QStringLiteral("【参考答案】"), kAnswerKey},
        {QStringLiteral("【解析】"), kAnalysisKey},
    };
    Classified c;
    // Checked on the untrimmed line, so only a backslash in the very first column escapes. Only
    // that one backslash is dropped, and the rest is text whatever it looks like.
    if (line.startsWith(QLatin1Char('\\'))) {
        c.tok = Tok::Text;
        c.rest = line.mid(1);
        return c;
    }
    const QString t = line.trimmed();
    if (t.isEmpty()) {
        c.tok = Tok::Blank;
        return c;
    }
    // Any trimmed line starting with 【 is a heading. Its key runs through the first 】 (or is the
    // whole line if there is none), and the text after it goes to rest. Exam-book markers such as
    // 【答案】 become fields instead.
    if (t.startsWith(QStringLiteral("【"))) {
        c.tok = Tok::Heading;
        const int close = t.indexOf(QStringLiteral("】"));
        c.key = close < 0 ? t : t.left(close + 1);
        c.rest = close < 0 ? QString() : t.mid(close + 1);
        if (fieldNames.contains(c.key)) {
            c.tok = Tok::Field;
            c.key = fieldNames.value(c.key);
        }
        return c;
    }
    // A book-style section heading is replaced by the canonical bracketed heading, so heading()
    // sees one form for both styles.
    if (const QuestionKind kind = kindOfBookHeading(line); kind != QuestionKind::None) {
        c.tok = Tok::Heading;
        c.key = SectionHeading(kind);
        return c;
    }
    QRegularExpressionMatch m = number.match(line);
    if (m.hasMatch()) {
        c.tok = Tok::Number;
        // The digits come from whichever form matched, "12." or "(12)". The six-digit limit keeps
        // toInt in range.
        c.number = (m.capturedLength(1) ? m.captured(1) : m.captured(2)).toInt();
        c.rest = m.captured(3);
        return c;
    }
    m = option.match(line);
    if (m.hasMatch()) {
        c.tok = Tok::Option;
        // Full-width letters are stored in their ASCII form, so "（Ｂ）" gives key "B".
        c.key = QChar(u'A' + letterIndex(m.capturedLength(1) ? m.captured(1) : m.captured(2)));
        c.rest = m.captured(3);
        return c;
    }
    m = field.match(line);
    if (m.hasMatch()) {
        c.tok = Tok::Field;
        // Exam-book names map to canonical keys; the other names stand as matched.
        c.key = fieldNames.value(m.captured(1), m.captured(1));
        c.rest = m.captured(2);
        return c;
    }
    // Anything else is text, and rest keeps the untrimmed line.
    c.rest = line;
    return c;
}

QString quoted(const QString& s) {
    return QStringLiteral("“") + s + QStringLiteral("”");
}

QuestionKind kindOfHeading(const QString& heading) {
    for (QuestionKind k : Vocabulary::kinds())
        if (heading == SectionHeading(k))
            return k;
    return QuestionKind::None;
}

class Parser {
public:
    // A leading byte-order mark is dropped and lines split at CRLF, CR or LF, so line numbers
    // count the same whatever the line endings.
    Parser(const QString& text, const ImportProgress::Report& report) : m_report(report) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        QString t = text;
        if (t.startsWith(QChar(0xFEFF)))
            t.remove(0, 1);
        m_lines = t.split(breaks);
    }

    Paper run() {
        // Progress counts lines, reporting n-1 done before line n. finish() runs only after the
        // final checks pass, so a refused file never reports completion.
        ImportProgress::Ticker ticker(m_report, m_lines.size());
        for (m_no = 1; m_no <= m_lines.size(); ++m_no) {
            ticker.at(m_no - 1);
            line(classify(m_lines.at(m_no - 1)));
        }
        // The last question and the last case have no following marker to close them, so they are
        // finished here.
        finishQuestion();
        finishCase();
        if (!m_haveTitle)
            fail(1, QStringLiteral("应为“试卷：试卷名称”，文件中没有试卷名称"));
        if (m_paper.questions.isEmpty())
            fail(m_lines.size(), QStringLiteral("文件中没有题目：应为题型标题和编号的题目"));
        ticker.finish();
        return m_paper;
    }

private:
    // ParseError carries the line. The one-argument form uses the line being read.
    [[noreturn]] void fail(int line, const QString& message) const { throw ParseError(line, message); }
    [[noreturn]] void fail(const QString& message) const { throw ParseError(m_no, message); }

    void line(const Classified& c) {
        switch (c.tok) {
        case Tok::Blank:
            return;
        case Tok::Text:
            return text(c.rest);
        case Tok::Heading:
            return heading(c);
        case Tok::Number:
            return number(c);
        case Tok::Option:
            return option(c);
        case Tok::Field:
            return field(c);
        }
    }

    // Each continuation line is joined to its target with a newline; finishQuestion and finishCase
    // trim the result. Before the title, any stray text is reported as a missing title.
    void text(const QString& t) {
        if (!m_cur)
            fail(m_haveTitle
                     ? QStringLiteral(
                           "这一行不属于任何题目或案例材料：应为题型标题、“【案例】”或题号（如“1.”）；"
                           "正文里以这些记号开头的行前加“\\”")
                     : QStringLiteral("应为“试卷：试卷名称”"));
        m_cur->append(QLatin1Char('\n'));
        m_cur->append(t);
    }

    void heading(const Classified& c) {
        if (!m_haveTitle)
            fail(QStringLiteral("应为“试卷：试卷名称”"));
        // 【案例】 closes the pending question and case, then opens a new material whose article
        // starts with the text after the heading. It also resets numbering, the question count and
        // the picture line for that case.
        if (c.key == kCaseHeading) {
            if (m_section != QuestionKind::Case)
                fail(QStringLiteral("“【案例】”只能写在“【案例分析题】”之下"));
            finishQuestion();
            finishCase();
            m_paper.cases.push_back({c.rest, QString(), m_no});
            m_caseLine = m_no;
            m_caseQuestions = 0;
            m_expectNumber = 0; // a case may number its questions from 1 again
            m_casePicLine = 0;
            // Pushing may move the vector's elements, so m_cur is taken from the new last element
            // only after the push.
            m_cur = &m_paper.cases.last().article;
            return;
        }
        const QuestionKind kind = kindOfHeading(c.key);
        if (kind == QuestionKind::None)
            fail(QStringLiteral(
                     "不认识的标题%1：应为“【单项选择题】”、“【多项选择题】”、“【案例分析题】”或“【案例】”")
                     .arg(quoted(c.key)));
        if (!c.rest.trimmed().isEmpty())
            fail(QStringLiteral("题型标题%1后面不能再写文字").arg(quoted(c.key)));
        // Comparing enum values refuses a section that repeats or does not come after the current
        // one.
        if (int(kind) <= int(m_section)) // None comes before every kind
            fail(QStringLiteral("题型应按单项选择题、多项选择题、案例分析题的顺序，每种只写一次"));
        finishQuestion();
        finishCase();
        m_section = kind;
        // A new section lets its first question take any number, and text before that number
        // belongs nowhere.
        m_expectNumber = 0;
        m_cur = nullptr;
    }

    void number(const Classified& c) {
        if (m_section == QuestionKind::None)
            fail(m_haveTitle ? QStringLiteral("题目之前应有题型标题，如“【单项选择题】”")
                             : QStringLiteral("应为“试卷：试卷名称”"));
        if (m_section == QuestionKind::Case && m_paper.cases.isEmpty())
            fail(QStringLiteral("案例分析题的小题之前应有“【案例】”和案例材料"));
        // m_expectNumber is 0 after a section or case heading, so the first number there is free;
        // each later one must be one more, e.g. 3 after 2.
        if (m_expectNumber > 0 && c.number != m_expectNumber)
            fail(QStringLiteral("题号应为 %1，却是 %2").arg(m_expectNumber).arg(c.number));
        finishQuestion();
        m_expectNumber = c.number + 1;
        Question q;
        q.kind = m_section;
        q.topic = c.rest;
        q.line = m_no;
        // A case question belongs to the latest case, and caseIndex is that case's position in
        // m_paper.cases.
        if (m_section == QuestionKind::Case) {
            q.caseIndex = int(m_paper.cases.size()) - 1;
            ++m_caseQuestions;
        }
        m_paper.questions.push_back(q);
        m_q = &m_paper.questions.last();
        m_lastOption = -1;
        m_fields.clear();
        m_cur = &m_q->topic;
    }

    void option(const Classified& c) {
        if (!m_q)
            fail(QStringLiteral("选项%1之前应有编号的题目，如“1.”").arg(quoted(c.key + QLatin1Char('.'))));
        if (!m_fields.isEmpty())
            fail(QStringLiteral("选项应写在“答案：”“分值：”“解析：”“图片：”之前"));
        // The key is ASCII A–E here, so index is 0–4. It must continue the sequence: after A only
        // B may follow, and that line may itself hold B, C and D.
        const int index = c.key.at(0).unicode() - 'A';
        if (index != m_lastOption + 1)
            fail(QStringLiteral("应为选项%1，却是%2")
                     .arg(quoted(QString(QChar('A' + m_lastOption + 1)) + QLatin1Char('.')),
                          quoted(c.key + QLatin1Char('.'))));
        // An exam book puts several options on one line.
        const QStringList texts = splitOptions(c.rest, index);
        for (int i = 0; i < texts.size(); ++i)
            m_q->options[index + i] = texts.at(i);
        // m_cur goes to the last option split off, so a continuation line extends that one.
        m_lastOption = index + int(texts.size()) - 1;
        m_cur = &m_q->options[m_lastOption];
    }

    void field(const Classified& c) {
        // 试卷： may be written only once. Every field, heading, number, option and text line before
        // it fails, so it must come first apart from blank lines.
        if (c.key == kTitleKey) {
            if (m_haveTitle)
                fail(QStringLiteral("“试卷：”只能写一次，在文件开头"));
            m_haveTitle = true;
            m_paper.title = c.rest.trimmed();
            if (m_paper.title.isEmpty())
                fail(QStringLiteral("“试卷：”后应有试卷名称"));
            m_cur = nullptr;
            return;
        }
        if (!m_haveTitle)
            fail(QStringLiteral("应为“试卷：试卷名称”"));
        // 类别： is accepted once, after the title and before any section. Its trimmed value must be
        // exactly 真题 or 模拟.
        if (c.key == kKindKey) {
            if (m_section != QuestionKind::None || m_haveKind)
                fail(QStringLiteral("“类别：”只能写一次，在“试卷：”之后、题型标题之前"));
            const QString v = c.rest.trimmed();
            if (v != kReal && v != kMock)
                fail(QStringLiteral("“类别：”后应为“真题”或“模拟”，却是%1").arg(quoted(v)));
            m_haveKind = true;
            m_paper.isReal = v == kReal;
            m_cur = nullptr;
            return;
        }
        // A 图片： line after a case's material and before its first question names the case's
        // picture. m_q is null there because the case heading finished the previous question.
        if (c.key == kPictureKey && !m_q && m_section == QuestionKind::Case && !m_paper.cases.isEmpty()) {
            if (m_casePicLine)
                fail(QStringLiteral("案例材料的“图片：”只能写一次"));
            m_casePicLine = m_no;
            m_paper.cases.last().picName = c.rest;
            m_cur = &m_paper.cases.last().picName;
            return;
        }
        if (!m_q)
            fail(QStringLiteral("%1之前应有编号的题目，如“1.”").arg(quoted(c.key + QStringLiteral("："))));
        if (m_fields.contains(c.key))
            fail(QStringLiteral("一道题只能有一个%1").arg(quoted(c.key + QStringLiteral("："))));
        // A case question shows its case's picture, so its own 图片： is refused.
        if (c.key == kPictureKey && m_q->kind == QuestionKind::Case)
            fail(QStringLiteral("案例小题没有自己的图片：图片写在“【案例】”材料之下、第一道小题之前"));
        m_fields.insert(c.key, m_no);
        // 试卷 and 类别 returned above, so any key that is not answer, score or analysis is 图片：. The
        // field's text starts the target, and later lines continue it.
        QString* target = c.key == kAnswerKey     ? &m_q->answer
                          : c.key == kScoreKey    ? &m_q->score
                          : c.key == kAnalysisKey ? &m_q->analysis
                                                  : &m_q->picName;
        *target = c.rest;
        m_cur = target;
    }

    // Trims the gathered texts, then refuses a missing answer at the question's number line. A
    // missing score takes the kind's default.
    void finishQuestion() {
        if (!m_q)
            return;
        Question& q = *m_q;
        q.topic = q.topic.trimmed();
        for (QString& o : q.options)
            o = o.trimmed();
        q.analysis = q.analysis.trimmed();
        q.picName = q.picName.trimmed();
        if (!m_fields.contains(kAnswerKey))
            fail(q.line, QStringLiteral("这道题缺少“答案：”"));
        if (!m_fields.contains(kScoreKey))
            q.score = DefaultScore(q.kind);
        // Draft gives a case question its case text and picture, so the rules judge the question
        // together with its material.
        const QuestionDraft d = Draft(m_paper, q);
        const QVector<QuestionRules::Problem> found = QuestionRules::problems(d);
        if (QuestionRules::hasFault(found)) {
            // The file is refused at its first fault, naming everything wrong with the question.
            int line = q.line;
            // The first Fault in the list picks the reported line, and the texts of all problems
            // are joined with "；".
            for (const QuestionRules::Problem& p : found)
                if (p.level == QuestionRules::Problem::Fault) {
                    line = lineOf(p.part);
                    break;
                }
            fail(line, QuestionRules::texts(found).join(QStringLiteral("；")));
        }
        // One option is no choice: most often options on one line that the
        // reading did not split, which would otherwise pass as one long option A.
        int options = 0;
        for (const QString& o : std::as_const(q.options))
            options += o.isEmpty() ? 0 : 1;
        if (options < 2)
            fail(q.line, QStringLiteral("这道题只有 %1 个选项：至少应有选项 A 和 B，"
                                        "同一行的选项之间应有空格，如“A．甲  B．乙”")
                             .arg(options));
        // A case's material is every one of its questions': named once.
        for (const QuestionRules::Problem& p : found) {
            // The warning text includes its line, so the same problem on two different lines is
            // kept twice.
            const QString warning = QStringLiteral("第 %1 行：%2").arg(lineOf(p.part)).arg(p.text);
            if (!m_warned.contains(warning)) {
                m_warned.insert(warning);
                m_paper.warnings << warning;
            }
        }
        // Answer and score are converted with readAnswer and readScore only after the checks have
        // passed on the raw text.
        q.answer = QuestionRules::readAnswer(q.answer);
        q.score = QuestionRules::readScore(q.score);
        m_q = nullptr;
        m_cur = nullptr;
    }

    // Where the file says what a problem is about.
    int lineOf(QuestionRules::Part part) const {
        // A field that was not written falls back to the question's number line. Picture problems
        // of a case question point to the case's 图片： line.
        switch (part) {
        case QuestionRules::Part::Case:
            return m_caseLine;
        case QuestionRules::Part::Answer:
            return m_fields.value(kAnswerKey, m_q->line);
        case QuestionRules::Part::Score:
            return m_fields.value(kScoreKey, m_q->line);
        case QuestionRules::Part::Analysis:
            return m_fields.value(kAnalysisKey, m_q->line);
        case QuestionRules::Part::Picture:
            return m_q->kind == QuestionKind::Case ? m_casePicLine : m_fields.value(kPictureKey, m_q->line);
        default:
            return m_q->line;
        }
    }

    // m_caseLine is nonzero only while a case is open, so a second call does nothing. It trims the
    // material before the question-count check.
    void finishCase() {
        if (m_caseLine == 0)
            return;
        CaseMaterial& cm = m_paper.cases.last();
        cm.article = cm.article.trimmed();
        cm.picName = cm.picName.trimmed();
        // Its questions have been checked with it; a case without questions is refused here.
        if (m_caseQuestions == 0)
            fail(m_caseLine, QStringLiteral("这段案例材料之后没有小题：应有编号的小题"));
        m_caseLine = 0;
        m_cur = nullptr;
    }

    const ImportProgress::Report& m_report;
    QStringList m_lines;
    int m_no = 0;
    Paper m_paper;
    bool m_haveTitle = false;
    bool m_haveKind = false;
    // The current section; it only ever moves forward.
    QuestionKind m_section = QuestionKind::None;
    // The number the next question must carry, 0 when any number may start.
    int m_expectNumber = 0;
    // The question being gathered, pointing into m_paper.questions; it is null between questions.
    Question* m_q = nullptr;
    int m_lastOption = -1;
    QHash<QString, int> m_fields; // field name → its line, for the current question
    QString* m_cur = nullptr;     // where continuation lines go
    // The line of the open 【案例】, or 0 when no case is open.
    int m_caseLine = 0;
    // The line of the open case's 图片：, or 0 if there is none yet.
    int m_casePicLine = 0;
    int m_caseQuestions = 0;
    QSet<QString> m_warned; // the warnings already given, each named once
};

// Line endings become LF and outer whitespace is removed, so a text's leading and trailing blank
// lines are never written.
QString normalised(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.trimmed();
}

// A text after its marker: the first line beside it, the others below, each
// escaped where it would otherwise be read as a marker or a blank line.
void put(QStringList& out, const QString& marker, const QString& text, bool besideMarker = true) {
    // The first line goes beside the marker unless besideMarker is false, in which case the marker
    // stands alone. Each later line is escaped if classify would read it as anything but text, or
    // if it already starts with a backslash that reading would strip. An empty inner line is
    // Blank, so it is written as "\" and read back as an empty line.
    const QStringList lines = normalised(text).split(QLatin1Char('\n'));
    int first = 0;
    if (besideMarker) {
        out << marker + lines.first();
        first = 1;
    } else {
        out << marker;
    }
    for (int i = first; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        out << (classify(l).tok == Tok::Text && !l.startsWith(QLatin1Char('\\')) ? l : QLatin1Char('\\') + l);
    }
}

} // namespace

// what() holds "第 N 行：" plus the message, while the line and the bare message are also kept
// separately.
ParseError::ParseError(int line, const QString& message)
    : std::runtime_error(QStringLiteral("第 %1 行：%2").arg(line).arg(message).toStdString()), m_line(line),
      m_message(message) {}

QString SectionHeading(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Single:
        return QStringLiteral("【单项选择题】");
    case QuestionKind::Multi:
        return QStringLiteral("【多项选择题】");
    case QuestionKind::Case:
        return QStringLiteral("【案例分析题】");
    default:
        return QString();
    }
}

QString DefaultScore(QuestionKind kind) {
    return kind == QuestionKind::Single ? QStringLiteral("1") : QStringLiteral("2");
}

// For a case question, the case's article and picture replace the question's own picture. A
// caseIndex outside the cases gives an empty material through value().
QuestionDraft Draft(const Paper& paper, const Question& q) {
    QuestionDraft d;
    d.kind = q.kind;
    d.topic = q.topic;
    d.options = q.options;
    d.answer = q.answer;
    d.score = q.score;
    d.analysis = q.analysis;
    d.picture = q.picName;
    if (q.kind == QuestionKind::Case) {
        const CaseMaterial material = paper.cases.value(q.caseIndex);
        d.caseText = material.article;
        d.picture = material.picName;
    }
    return d;
}

// Uses a fresh Parser per call. It throws ParseError at the first fault, and Stopped when the
// report says stop.
Paper Parse(const QString& text, const ImportProgress::Report& report) {
    return Parser(text, report).run();
}

// Builds one row per question: its 1-based position twice, the case article, the topic, five
// option cells (empty where missing), the answer, the analysis and the picture. A case's article
// and picture appear only on its first question's row, and the score is not included.
QVector<QStringList> GridRows(const Paper& paper) {
    QVector<QStringList> rows;
    int lastCase = -1;
    for (const Question& q : paper.questions) {
        const int n = int(rows.size()) + 1;
        QStringList cells{QString::number(n), QString::number(n)};
        const bool firstOfCase = q.kind == QuestionKind::Case && q.caseIndex != lastCase;
        const CaseMaterial material = q.kind == QuestionKind::Case ? paper.cases.value(q.caseIndex) : CaseMaterial();
        cells << (firstOfCase ? material.article : QString()) << q.topic;
        for (int i = 0; i < 5; ++i)
            cells << q.options.value(i);
        cells << q.answer << q.analysis
              << (q.kind == QuestionKind::Case ? (firstOfCase ? material.picName : QString()) : q.picName);
        if (q.kind == QuestionKind::Case)
            lastCase = q.caseIndex;
        rows.push_back(cells);
    }
    return rows;
}

QString Write(const Paper& paper) {
    QStringList out;
    // Newlines in the title are folded to spaces so it stays on the single 试卷： line.
    QString title = normalised(paper.title);
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out << QStringLiteral("试卷：") + title;
    out << QStringLiteral("类别：") + (paper.isReal ? kReal : kMock);
    QuestionKind section = QuestionKind::None;
    int number = 0;
    int caseIndex = -1;
    for (const Question& q : paper.questions) {
        // A section heading is written whenever the kind changes from the previous question.
        // Numbers restart at 1 in each section and run on across the cases of the case section,
        // which reading accepts because each case frees its first number.
        if (q.kind != section) {
            section = q.kind;
            number = 0;
            out << QString() << SectionHeading(section);
        }
        // A case's material, and its picture if it has one, is written before its first question,
        // with the article on the lines below 【案例】.
        if (q.kind == QuestionKind::Case && q.caseIndex != caseIndex) {
            caseIndex = q.caseIndex;
            const CaseMaterial cm = paper.cases.value(caseIndex);
            out << QString();
            put(out, kCaseHeading, cm.article, false);
            if (!normalised(cm.picName).isEmpty())
                put(out, QStringLiteral("图片："), cm.picName);
        }
        out << QString();
        put(out, QString::number(++number) + QStringLiteral(". "), q.topic);
        // Options are written up to the last non-empty one. A gap keeps its bare mark so the
        // letters stay in sequence for reading: options A, empty, C give "A. …", "B.", "C. …".
        int last = -1;
        for (int i = 0; i < q.options.size() && i < 5; ++i)
            if (!normalised(q.options.at(i)).isEmpty())
                last = i;
        for (int i = 0; i <= last; ++i) {
            const QString marker = QString(QChar('A' + i)) + QLatin1Char('.');
            const QString option = normalised(q.options.at(i));
            // A first line that would be read as several options goes below its
            // mark; the reading sees it after the blank the mark is written with.
            const bool beside =
                splitOptions(QLatin1Char(' ') + option.section(QLatin1Char('\n'), 0, 0), i).size() == 1;
            // An empty option is written as its bare mark, and a first line kept beside its mark
            // is separated by one space.
            put(out, option.isEmpty() || !beside ? marker : marker + QLatin1Char(' '), option, beside);
        }
        put(out, QStringLiteral("答案："), q.answer);
        // An empty score is written as the kind's default. A case question's picture is never
        // written here, since it belongs to the case.
        put(out, QStringLiteral("分值："), q.score.isEmpty() ? DefaultScore(q.kind) : q.score);
        put(out, QStringLiteral("解析："), q.analysis);
        if (q.kind != QuestionKind::Case && !normalised(q.picName).isEmpty())
            put(out, QStringLiteral("图片："), q.picName);
    }
    // Lines are joined with LF, and the text ends with a single newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace PaperText
