#pragma once
// One table of question drafts and the problems every route into the bank must
// find in them, in the question rules' words. The core test runs it through the
// rules, the collection save's core part, the text import, the bank manager's
// edit and the bank tool; the collection window's test runs it through the
// window's save commands.

#include "bank/QuestionRules.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace RuleDrafts {

inline QuestionDraft good(QuestionKind kind) {
    QuestionDraft d;
    d.kind = kind;
    d.topic = QStringLiteral("下列关于公司设立的表述中，正确的是（  ）。");
    d.options = QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                            QStringLiteral("丁"), QString()};
    d.answer = kind == QuestionKind::Single ? QStringLiteral("B") : QStringLiteral("AC");
    d.score = kind == QuestionKind::Single ? QStringLiteral("1") : QStringLiteral("2");
    d.analysis = QStringLiteral("见公司法第六条。");
    if (kind == QuestionKind::Case)
        d.caseText = QStringLiteral("甲公司与乙公司签订买卖合同，约定……");
    return d;
}

// A route with fixed scores (the collection save, the bank tool) cannot hand in
// another score; a collection row without case text joins the newest stored
// case, so it cannot hand in a case without material.
inline bool hasDefaultScore(const QuestionDraft& d) {
    return d.score == good(d.kind).score;
}

// The words of a route's messages, without the "第 N 行：" a route puts before them.
inline QStringList withoutLines(const QStringList& lines) {
    static const QRegularExpression at(QStringLiteral("\\A第 [0-9]+ 行："));
    QStringList out;
    for (QString l : lines)
        out << l.remove(at);
    return out;
}

// Columns: draft, problems (the words, in order), fault (refused by a route that refuses faults).
inline void addColumns() {
    QTest::addColumn<QuestionDraft>("draft");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<bool>("fault");
}

inline void addRows() {
    using K = QuestionKind;
    const QString pictureOut = QStringLiteral("图片名称“%1”不在图片目录之内：应为图片目录中的文件名");
    auto row = [](const char* name, const QuestionDraft& d, const QStringList& problems, bool fault) {
        QTest::newRow(name) << d << problems << fault;
    };
    auto with = [](QuestionDraft d, auto change) {
        change(d);
        return d;
    };

    row("good single", good(K::Single), {}, false);
    row("good multi with E",
        with(good(K::Multi),
             [](QuestionDraft& d) {
                 d.options[4] = QStringLiteral("戊");
                 d.answer = QStringLiteral("ACE");
             }),
        {}, false);
    row("good case question of one letter",
        with(good(K::Case), [](QuestionDraft& d) { d.answer = QStringLiteral("D"); }), {}, false);
    row("good single with a picture below the folder",
        with(good(K::Single), [](QuestionDraft& d) { d.picture = QStringLiteral("sub/a.jpg"); }), {}, false);
    row("good case with a picture",
        with(good(K::Case), [](QuestionDraft& d) { d.picture = QStringLiteral("case.jpg"); }), {}, false);
    row("full-width ＡＣ read as AC",
        with(good(K::Multi), [](QuestionDraft& d) { d.answer = QStringLiteral("ＡＣ"); }), {}, false);
    row("lower case with separators",
        with(good(K::Multi), [](QuestionDraft& d) { d.answer = QStringLiteral("a、c"); }), {}, false);
    row("labelled answer",
        with(good(K::Single), [](QuestionDraft& d) { d.answer = QStringLiteral("参考答案：B"); }), {}, false);

    row("single with option E",
        with(good(K::Single), [](QuestionDraft& d) { d.options[4] = QStringLiteral("戊"); }),
        {QStringLiteral("四个选项的单选题填了选项E")}, false);
    row("multi of one letter", with(good(K::Multi), [](QuestionDraft& d) { d.answer = QStringLiteral("C"); }),
        {QStringLiteral("多选题只有一个答案字母")}, false);
    row("no-break space left in the question",
        with(good(K::Single), [](QuestionDraft& d) { d.topic = QStringLiteral("甲公司&nbsp;设立"); }),
        {QStringLiteral("题目中留有网页标记“&nbsp;”")}, false);
    row("input element left in an option",
        with(good(K::Multi),
             [](QuestionDraft& d) { d.options[1] = QStringLiteral("<input type='radio' value='B'>乙"); }),
        {QStringLiteral("选项B中留有网页标记“<input”")}, false);
    row("option attribute left in the analysis",
        with(good(K::Case), [](QuestionDraft& d) { d.analysis = QStringLiteral("value='A'>见合同法"); }),
        {QStringLiteral("解析中留有网页标记“value='A'”")}, false);

    row("picture climbing out",
        with(good(K::Single), [](QuestionDraft& d) { d.picture = QStringLiteral("../x.jpg"); }),
        {pictureOut.arg(QStringLiteral("../x.jpg"))}, true);
    row("absolute picture",
        with(good(K::Multi), [](QuestionDraft& d) { d.picture = QStringLiteral("/etc/x.jpg"); }),
        {pictureOut.arg(QStringLiteral("/etc/x.jpg"))}, true);
    row("case picture climbing out with backslashes",
        with(good(K::Case), [](QuestionDraft& d) { d.picture = QStringLiteral("sub\\..\\..\\x.jpg"); }),
        {pictureOut.arg(QStringLiteral("sub\\..\\..\\x.jpg"))}, true);
    row("empty answer", with(good(K::Multi), [](QuestionDraft& d) { d.answer.clear(); }),
        {QStringLiteral("答案为空：应为字母 A–E")}, true);
    row("answer outside A–E", with(good(K::Multi), [](QuestionDraft& d) { d.answer = QStringLiteral("AF"); }),
        {QStringLiteral("答案不是字母 A–E：\"AF\"")}, true);
    row("answer letter without an option",
        with(good(K::Single), [](QuestionDraft& d) { d.answer = QStringLiteral("E"); }),
        {QStringLiteral("答案字母 E 没有对应的选项")}, true);
    row("single of two letters",
        with(good(K::Single), [](QuestionDraft& d) { d.answer = QStringLiteral("A,B"); }),
        {QStringLiteral("单项选择题的答案只能是一个字母，却是 AB")}, true);
    row("empty question", with(good(K::Multi), [](QuestionDraft& d) { d.topic.clear(); }),
        {QStringLiteral("题目为空")}, true);
    row("score zero", with(good(K::Single), [](QuestionDraft& d) { d.score = QStringLiteral("0"); }),
        {QStringLiteral("分值应为大于 0、不超过 100 的数，却是“0”")}, true);
    row("score in words", with(good(K::Case), [](QuestionDraft& d) { d.score = QStringLiteral("两分"); }),
        {QStringLiteral("分值应为大于 0、不超过 100 的数，却是“两分”")}, true);
    row("case without material", with(good(K::Case), [](QuestionDraft& d) { d.caseText.clear(); }),
        {QStringLiteral("案例材料不能为空")}, true);
    row("everything at once",
        with(good(K::Single),
             [](QuestionDraft& d) {
                 d.topic.clear();
                 d.options[4] = QStringLiteral("戊&amp;");
                 d.answer = QStringLiteral("x");
                 d.picture = QStringLiteral("../p.jpg");
             }),
        {QStringLiteral("题目为空"), QStringLiteral("答案不是字母 A–E：\"x\""),
         QStringLiteral("四个选项的单选题填了选项E"), pictureOut.arg(QStringLiteral("../p.jpg")),
         QStringLiteral("选项E中留有网页标记“&amp;”")},
        true);
}

} // namespace RuleDrafts

Q_DECLARE_METATYPE(QuestionDraft)
