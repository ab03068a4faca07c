// The sitting without any window: the paper's ranges, answering click by click,
// moving over the 18-column sheet, the countdown, and the scoring with its report.
#include "support/AttemptText.h"
#include "support/TestMain.h"

#include "practice/Attempt.h"
#include "practice/ExamReport.h"
#include "text/StringHelper.h"

namespace {
// Subject name handed to every Attempt here; the scoring checks expect it back in each result
// row's subject column.
const QString kSubject = QStringLiteral("综合法律知识");

// Maps a spec's kind letter to a subject-1 table name. Any other letter, such as X, gives a name
// from which the scoring rows expect no kind to be read.
QString tableOf(QChar kind) {
    switch (kind.toLatin1()) {
    case 'S':
        return QStringLiteral("tb_Single1");
    case 'M':
        return QStringLiteral("tb_Multi1");
    case 'C':
        return QStringLiteral("tb_CaseItem1");
    default:
        return QStringLiteral("tb_Other1");
    }
}

// The id is stored as text. Fields other than id, answer, score and table keep their defaults.
PaperQuestion question(QChar kind, const QString& answer, const QString& score, int id) {
    PaperQuestion q;
    q.id = QString::number(id);
    q.answer = answer;
    q.score = score;
    q.table = tableOf(kind);
    return q;
}

// single, multiple and case questions in sheet order, each answered by "A".
Paper paperOf(int single, int multi, int cases) {
    // Ids run from 100 in sheet order, so paperOf(1, 2, 0) gives ids 100, 101 and 102. Singles
    // score "1", multiples and cases score "2".
    Paper p;
    p.subject = 1;
    p.title = QStringLiteral("试卷");
    int id = 100;
    for (int i = 0; i < single; ++i)
        p.questions << question('S', QStringLiteral("A"), QStringLiteral("1"), id++);
    for (int i = 0; i < multi; ++i)
        p.questions << question('M', QStringLiteral("AB"), QStringLiteral("2"), id++);
    for (int i = 0; i < cases; ++i)
        p.questions << question('C', QStringLiteral("ABC"), QStringLiteral("2"), id++);
    return p;
}

// A sitting from "kind,answer,score,given;…": kind S, M, C or X (no kind).
// A given answer earns the score exactly when it equals the answer, as a click does.
Attempt sitting(const QString& spec) {
    Paper p;
    p.subject = 1;
    QVector<GivenAnswer> given;
    int id = 1;
    for (const QString& item : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(','));
        // Every item needs exactly four comma-separated fields. An empty fourth field, as in
        // "S,A,1,", means unanswered.
        Q_ASSERT(f.size() == 4);
        p.questions << question(f[0].at(0), f[1], f[2], id++);
        // Matching is exact text, so "a" against "A" or "AC" against "CA" earns "0". A question
        // scored 0 that is answered right earns "0" as well.
        const bool right = !f[3].isEmpty() && f[3] == f[1];
        given << GivenAnswer{f[3], right ? f[2] : QStringLiteral("0")};
    }
    Attempt a(p, kSubject);
    // The sitting starts with cell 0 selected, the full time and practice mode, the given answers
    // loaded as if clicked.
    a.Restore(given, 0, Attempt::kFullSeconds, false);
    return a;
}

// The state after a step: selected cell number ':' question shown, '?' when the
// selected cell holds no question.
QString position(const Attempt& a) {
    // Cell numbers are shown 1-based. Selecting empty cell 20 while question 19 is shown gives
    // "20:19?". After submission the shown number is empty, giving "4:?".
    return QString::number(a.cell() + 1) + QLatin1Char(':') + shownNo(a) +
           (a.onQuestion() ? QString() : QStringLiteral("?"));
}

// Steps: N next, P previous, S submitted, #n select number n, c<col>r<row> select a cell.
QString walk(Attempt& a, const QString& steps) {
    QStringList trace;
    // Steps are separated by spaces, and empty pieces are skipped.
    for (const QString& s : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("N"))
            a.Move(MoveDirection::Next);
        else if (s == QLatin1String("P"))
            a.Move(MoveDirection::Previous);
        else if (s == QLatin1String("S"))
            a.MarkSubmitted();
        else if (s.startsWith(QLatin1Char('#')))
            a.SelectNumber(s.mid(1).toInt());
        else {
            // For "c5r1", r is the index of 'r'. mid(1, r - 1) takes the column digits and mid(r +
            // 1) the row, both 0-based, so this selects cell 1*18 + 5 + 1 = 24.
            const int r = int(s.indexOf(QLatin1Char('r')));
            a.SelectCell(s.mid(1, r - 1).toInt(), s.mid(r + 1).toInt());
        }
        trace << position(a);
    }
    return trace.join(QLatin1Char(' '));
}

QString rowsText(const ExamReport& r) {
    QStringList out;
    // One "subject|kind|count|right|wrong|accuracy" entry per result row, joined by ';'.
    // FloatToStr prints accuracy, so 1/3 appears as 0.333333333333333.
    for (const ResultRow& row : r.rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(row.subject, row.kind)
                   .arg(row.count)
                   .arg(row.right)
                   .arg(row.wrong)
                   .arg(StringHelper::FloatToStr(row.accuracy));
    return out.join(QLatin1Char(';'));
}

QString numbers(const QVector<int>& indexes) {
    QStringList out;
    for (int i : indexes)
        out << QString::number(i + 1);
    return out.join(QLatin1Char(' '));
}

// The report as shown: every line followed by an empty one, the total last.
QString reportOf(const QStringList& kindLines, const QString& total) {
    QString text;
    for (const QString& l : kindLines)
        text += l + QStringLiteral("\r\n\r\n");
    // A line of 53 underscores separates the kind lines from the total, and every line ends in
    // CRLF.
    return text + QString(53, QLatin1Char('_')) + QStringLiteral("\r\n\r\n【考试总分】") + total +
           QStringLiteral("\r\n");
}
} // namespace

class TestAttempt : public QObject {
    Q_OBJECT
private slots:
    // The clock's seconds go to the question on display; a paused or stopped
    // clock (no tick) adds nothing.
    void timeOnEachQuestion() {
        // Seconds are credited to the question shown when each tick comes: 3 ticks on question 1,
        // 75 on question 3, then 1 more on question 1, giving 4, 0 and 75.
        Attempt a(paperOf(2, 1, 0), kSubject);
        a.SelectNumber(1);
        for (int i = 0; i < 3; ++i)
            a.Tick();
        a.SelectNumber(3);
        for (int i = 0; i < 75; ++i)
            a.Tick();
        a.SelectNumber(1);
        a.Tick();
        QCOMPARE(a.secondsOn(0), 4);
        QCOMPARE(a.secondsOn(1), 0);
        QCOMPARE(a.secondsOn(2), 75);
        // Index 9 is beyond the three questions and is expected to read 0 rather than fail.
        QCOMPARE(a.secondsOn(9), 0); // no such question
        // 75 seconds splits into 1 minute 15 seconds. Under a minute only seconds show, while
        // exactly 60 still shows "1分0秒".
        QCOMPARE(Attempt::SpentText(a.secondsOn(2)), QStringLiteral("用时 1分15秒"));
        QCOMPARE(Attempt::SpentText(4), QStringLiteral("用时 4秒"));
        QCOMPARE(Attempt::SpentText(60), QStringLiteral("用时 1分0秒"));
    }
    // The slots declared below are defined out of class. Each *_data slot supplies rows for the
    // check of the same name.
    void kindOfTable_data();
    void kindOfTable();
    void rangeCaption_data();
    void rangeCaption();
    void freshSitting();
    void answering_data();
    void answering();
    void automaticAdvance_data();
    void automaticAdvance();
    void answerOnEmptyCellWritesNothing();
    void moves_data();
    void moves();
    void filters_data();
    void filters();
    void filterWithNothingCurrent_data();
    void filterWithNothingCurrent();
    void formatTime_data();
    void formatTime();
    void countdown();
    void restore();
    void scoring_data();
    void scoring();
    void reportTextExactly();
    void sumFollowsSheetColumns();
    void accuracyOfThreeInSeven();
    void answeringByMode_data();
    void answeringByMode();
    void mockStopsAtTheLastQuestion_data();
    void mockStopsAtTheLastQuestion();
    void submittedAnswersStay_data();
    void submittedAnswersStay();
    void redoPaper_data();
    void redoPaper();
    void flags();
    void endingOfTheReport_data();
    void endingOfTheReport();
};

void TestAttempt::kindOfTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("kind");
    QTest::newRow("single") << "tb_Single3" << int(QuestionKind::Single);
    QTest::newRow("multiple") << "tb_Multi1" << int(QuestionKind::Multi);
    QTest::newRow("case item") << "tb_CaseItem4" << int(QuestionKind::Case);
    QTest::newRow("case topic is no question") << "tb_CaseTopic4" << int(QuestionKind::None);
    QTest::newRow("case-sensitive") << "tb_single1" << int(QuestionKind::None);
    // The kind word is found anywhere in the name, so text around it does not matter.
    QTest::newRow("substring") << "x_tb_Multi2_y" << int(QuestionKind::Multi);
    // A name holding both words counts as single, so single is looked for before case.
    QTest::newRow("single tested first") << "tb_CaseItem1tb_Single1" << int(QuestionKind::Single);
    QTest::newRow("empty") << "" << int(QuestionKind::None);
}

void TestAttempt::kindOfTable() {
    QFETCH(QString, table);
    QFETCH(int, kind);
    QCOMPARE(int(KindOfTable(table)), kind);
}

void TestAttempt::rangeCaption_data() {
    QTest::addColumn<int>("single");
    QTest::addColumn<int>("multi");
    QTest::addColumn<int>("cases");
    QTest::addColumn<QString>("caption");
    // Numbering runs on across kinds: singles 1~40, multiples 41 to 70 (40+30), cases 71 to 90.
    // Each range ends in the full-width semicolon.
    QTest::newRow("40/30/20") << 40 << 30 << 20
                              << "单项选择题范围：1~40；多项选择题范围：41~70；案例分析题范围：71~90；";
    // Missing kinds are left out, and the first kind present starts at 1.
    QTest::newRow("multiple only") << 0 << 20 << 0 << "多项选择题范围：1~20；";
    QTest::newRow("19 singles") << 19 << 0 << 0 << "单项选择题范围：1~19；";
    QTest::newRow("single and case") << 5 << 0 << 3 << "单项选择题范围：1~5；案例分析题范围：6~8；";
    QTest::newRow("one case") << 0 << 0 << 1 << "案例分析题范围：1~1；";
    // With no questions the caption is empty.
    QTest::newRow("empty paper") << 0 << 0 << 0 << "";
}

void TestAttempt::rangeCaption() {
    QFETCH(int, single);
    QFETCH(int, multi);
    QFETCH(int, cases);
    QFETCH(QString, caption);
    const Paper p = paperOf(single, multi, cases);
    QCOMPARE(p.RangeCaption(), caption);
    QCOMPARE(p.countOf(QuestionKind::Single), single);
    QCOMPARE(p.countOf(QuestionKind::Multi), multi);
    QCOMPARE(p.countOf(QuestionKind::Case), cases);
}

void TestAttempt::freshSitting() {
    // 90 questions. A fresh sitting shows question 1, has nothing answered, has 02:30:00 (9000
    // seconds) left and is in practice mode.
    Attempt a(paperOf(40, 30, 20), kSubject);
    QCOMPARE(position(a), QStringLiteral("1:1"));
    QCOMPARE(a.answeredCount(), 0);
    QCOMPARE(a.remainingText(), QStringLiteral("02:30:00"));
    QVERIFY(!a.examMode());
    // The last sheet row holds 73 to 90 in all 18 cells.
    a.SelectCell(17, 4);
    QCOMPARE(position(a), QStringLiteral("90:90"));
    a.SelectCell(0, 4);
    QCOMPARE(position(a), QStringLiteral("73:73"));
    // Every question starts with earned "0", not an empty string.
    for (int i = 0; i < a.count(); ++i)
        QCOMPARE(a.answer(i).earned, QStringLiteral("0"));

    // With no paper nothing is shown: shown() is -1.
    const Attempt none(Paper(), kSubject);
    QVERIFY(!none.hasPaper());
    QCOMPARE(none.shown(), -1);
    QVERIFY(!none.onQuestion());
}

void TestAttempt::answering_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("clicks");
    // After each click: the pending answer ('-' for none), '=' when it matched,
    // '!' when it was written, then the stored given answer in braces.
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("earned");
    // The question under test is a tb_Multi1 row scored 3, yet a one-letter answer makes every
    // click write at once. Clicking B again writes again and keeps the match.
    QTest::newRow("single: B after A") << "B" << "A B B" << "A!{A} B=!{B} B=!{B}" << "3";
    QTest::newRow("single: A after right B") << "B" << "B A" << "B=!{B} A!{A}" << "0";
    // " A" trims to one letter, so the click writes at once. The stored " A" still differs from
    // "A", so it earns 0.
    QTest::newRow("single with a space is answered by its trimmed length")
        << " A" << "A" << "A!{A}" << "0";
    QTest::newRow("multiple: toggles, ordered, stored at OK")
        << "ACD" << "A D B D OK" << "A{} AD{} ABD{} AB{} AB!{AB}" << "0";
    QTest::newRow("multiple: matched before OK") << "AD" << "D A OK" << "D{} AD={} AD=!{AD}" << "3";
    QTest::newRow("multiple: match then a wrong change") << "AD" << "A D B OK" << "A{} AD={} ABD{} ABD!{ABD}"
                                                         << "0";
    // OK with no letters writes an empty given answer.
    QTest::newRow("multiple: OK with nothing selected") << "AB" << "OK" << "-!{}" << "0";
    QTest::newRow("multiple: deselected then OK") << "AB" << "A A OK" << "A{} -{} -!{}" << "0";
    // Pending letters are always sorted, so a stored answer "CA" can never be equalled.
    QTest::newRow("multiple: answer out of order never matches")
        << "CA" << "C A OK" << "C{} AC{} AC!{AC}" << "0";
    QTest::newRow("multiple: all five") << "ABCDE" << "E C A D B OK"
                                        << "E{} CE{} ACE{} ACDE{} ABCDE={} ABCDE=!{ABCDE}" << "3";
    // An empty stored answer toggles letters like a multiple choice but writes after every click.
    QTest::newRow("empty answer toggles and writes every click") << "" << "A B A" << "A!{A} AB!{AB} B!{B}" << "0";
    // Deselecting the only letter leaves an empty pending answer, which equals the empty stored
    // answer and earns the full 3.
    QTest::newRow("empty answer deselected equals it") << "" << "A A" << "A!{A} -=!{}" << "3";
}

void TestAttempt::answering() {
    QFETCH(QString, answer);
    QFETCH(QString, clicks);
    QFETCH(QString, trace);
    QFETCH(QString, earned);
    Paper p;
    p.questions << question('S', QStringLiteral("A"), QStringLiteral("1"), 1)
                << question('M', answer, QStringLiteral("3"), 2)
                << question('S', QStringLiteral("A"), QStringLiteral("1"), 3);
    Attempt a(p, kSubject);
    a.SelectNumber(2);
    a.ResetPending();
    QStringList steps;
    for (const QString& c : clicks.split(QLatin1Char(' '))) {
        // Without automatic advance the attempt must never move, and matched and written may only
        // be -1 or 1 here.
        const Attempt::Recorded r = a.RecordAnswer(c, false);
        QVERIFY(!r.moved);
        QVERIFY(r.matched == -1 || r.matched == 1);
        QVERIFY(r.written == -1 || r.written == 1);
        steps << (a.pending().isEmpty() ? QStringLiteral("-") : a.pending()) +
                     (r.matched == 1 ? QStringLiteral("=") : QString()) +
                     (r.written == 1 ? QStringLiteral("!") : QString()) + QLatin1Char('{') + a.answer(1).given +
                     QLatin1Char('}');
        QCOMPARE(shownNo(a), QStringLiteral("2"));
    }
    QCOMPARE(steps.join(QLatin1Char(' ')), trace);
    QCOMPARE(a.answer(1).earned, earned);
    // The neighbours are never touched.
    QCOMPARE(slotText(a, 0), QStringLiteral("1.[1](A)【1】{}<0>《tb_Single1》〖〗"));
    QCOMPARE(slotText(a, 2), QStringLiteral("3.[3](A)【1】{}<0>《tb_Single1》〖〗"));
}

void TestAttempt::automaticAdvance_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("shownAfter"); // question shown after each click
    // A single-letter answer moves on after one click, from 1 to 2.
    QTest::newRow("single moves on") << 1 << "B" << "2";
    // A multiple choice stays on 2 until OK, then moves to 3.
    QTest::newRow("multiple waits for OK") << 2 << "A B OK" << "2 2 3";
    // Question 3's empty answer moves on at each click: 3 to 4, then 4 to 5.
    QTest::newRow("empty answer moves at every click") << 3 << "A B" << "4 5";
    // In practice the last question wraps to question 1.
    QTest::newRow("last wraps to 1") << 5 << "C" << "1";
}

void TestAttempt::automaticAdvance() {
    QFETCH(int, start);
    QFETCH(QString, clicks);
    QFETCH(QString, shownAfter);
    Paper p;
    p.questions << question('S', QStringLiteral("A"), QStringLiteral("1"), 1)
                << question('M', QStringLiteral("AB"), QStringLiteral("2"), 2)
                << question('M', QString(), QStringLiteral("2"), 3)
                << question('S', QStringLiteral("A"), QStringLiteral("1"), 4)
                << question('C', QStringLiteral("C"), QStringLiteral("2"), 5);
    Attempt a(p, kSubject);
    a.SelectNumber(start);
    a.ResetPending();
    QStringList shown;
    for (const QString& c : clicks.split(QLatin1Char(' '))) {
        const int before = a.shown();
        const Attempt::Recorded r = a.RecordAnswer(c, true);
        QCOMPARE(r.moved, a.shown() != before);
        shown << shownNo(a);
        // After a move the pending letters are cleared, as for a newly displayed question.
        if (r.moved)
            a.ResetPending(); // the next question is displayed

    }
    QCOMPARE(shown.join(QLatin1Char(' ')), shownAfter);
    // The question started on must count as answered after the clicks.
    QVERIFY(a.isAnswered(start - 1));
}

void TestAttempt::answerOnEmptyCellWritesNothing() {
    // 19 questions: cell 20 is empty; the question shown before stays shown.
    Paper p = paperOf(19, 0, 0);
    Attempt a(p, kSubject);
    a.SelectNumber(19);
    a.SelectCell(1, 1);
    QCOMPARE(position(a), QStringLiteral("20:19?"));
    Attempt::Recorded r = a.RecordAnswer(QStringLiteral("A"), false);
    // matched gives 18, the 0-based index of question 19 still on display, while nothing is
    // written.
    QCOMPARE(r.matched, 18); // its wrong mark would still go
    QCOMPARE(r.written, -1);
    QCOMPARE(a.answeredCount(), 0);
    QCOMPARE(a.pending(), QStringLiteral("A"));
    // With automatic advance it still moves to question 1, and nothing is counted as answered.
    r = a.RecordAnswer(QStringLiteral("A"), true);
    QCOMPARE(r.written, -1);
    QVERIFY(r.moved);
    QCOMPARE(position(a), QStringLiteral("1:1"));
    QCOMPARE(a.answeredCount(), 0);

    // Before any paper: nothing to answer, nothing moves.
    Attempt none;
    r = none.RecordAnswer(QStringLiteral("A"), true);
    QCOMPARE(r.matched, -1);
    QCOMPARE(r.written, -1);
    QVERIFY(!r.moved);
}

void TestAttempt::moves_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("trace");
    QTest::newRow("next wraps from the last") << 3 << "N N N" << "2:2 3:3 1:1";
    // Unlike next, previous does not wrap below question 1.
    QTest::newRow("previous stops at 1") << 3 << "N P P" << "2:2 1:1 1:1";
    QTest::newRow("single question") << 1 << "N P" << "1:1 1:1";
    QTest::newRow("across sheet rows") << 40 << "#18 N N P P" << "18:18 19:19 20:20 19:19 18:18";
    // After submission nothing is shown, and either direction restarts at question 1.
    QTest::newRow("after submission next leads to 1") << 5 << "#4 S N" << "4:4 4:? 1:1";
    QTest::newRow("after submission previous leads to 1") << 5 << "#4 S P" << "4:4 4:? 1:1";
    QTest::newRow("empty cell keeps the question shown") << 19 << "#19 c1r1 N" << "19:19 20:19? 1:1";
    QTest::newRow("empty cell, previous leads to 1") << 19 << "#19 c5r1 P" << "19:19 24:19? 1:1";
    // Cell 21 is empty on 20 questions. The question shown becomes the one at the new column in
    // the old row: column 2 of row 0 is question 3.
    QTest::newRow("column and row change: passes the old row") << 20 << "c2r1" << "21:3?";
    // With 40 questions cell 21 holds a question, so it is shown itself.
    QTest::newRow("column and row change to a question") << 40 << "c2r1" << "21:21";
    // Row 1 to row 2 passes cell 1*18 + 5 + 1 = 24, empty on 20 questions, so question 20 stays
    // shown.
    QTest::newRow("passed cell empty too") << 20 << "#20 c5r2" << "20:20 42:20?";
    // Within one row no cell is passed, so question 19 stays shown.
    QTest::newRow("same row: nothing passed") << 20 << "#19 c5r1" << "19:19 24:19?";
    // c2r0 is cell 3. Selecting it after submission shows question 3 again.
    QTest::newRow("reselecting the cell shows it again") << 5 << "#3 S c2r0" << "3:3 3:? 3:3";
    // With no paper, position stays "1:?" whatever the move.
    QTest::newRow("no paper") << 0 << "N P" << "1:? 1:?";
}

void TestAttempt::moves() {
    QFETCH(int, count);
    QFETCH(QString, steps);
    QFETCH(QString, trace);
    Attempt a(paperOf(count, 0, 0), kSubject);
    QCOMPARE(walk(a, steps), trace);
}

void TestAttempt::filters_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("trace");
    // 1 right, 2 wrong, 3 unanswered, 4 wrong, 5 unanswered, 6 right.
    const QString mixed = QStringLiteral("S,A,1,A;S,A,1,B;S,A,1,;S,A,1,C;S,A,1,;S,A,1,A");
    const int wrong = int(SheetFilter::Wrong);
    const int unanswered = int(SheetFilter::Unanswered);
    // Under the wrong filter, next goes 2, 4, then wraps to 2.
    QTest::newRow("wrong: next wraps among them") << mixed << wrong << "N N N" << "2:2 4:4 2:2";
    // Previous stops at the first wrong question, 2, rather than wrapping.
    QTest::newRow("wrong: previous does not wrap") << mixed << wrong << "#4 P P" << "4:4 2:2 2:2";
    // From question 6, outside the filter, next wraps to 2 and previous finds the nearest wrong
    // one before it, 4.
    QTest::newRow("wrong: from an unfiltered question") << mixed << wrong << "#6 N #6 P" << "6:6 2:2 6:6 4:4";
    QTest::newRow("unanswered: next") << mixed << unanswered << "N N N" << "3:3 5:5 3:3";
    QTest::newRow("unanswered: previous") << mixed << unanswered << "#6 P P P" << "6:6 5:5 3:3 3:3";
    QTest::newRow("all: every question") << mixed << int(SheetFilter::All) << "N N" << "2:2 3:3";
    // With no wrong question, moves leave question 1 selected.
    QTest::newRow("no wrong: stay") << "S,A,1,A;S,A,1,;S,A,1,A" << wrong << "N P" << "1:1 1:1";
    QTest::newRow("no unanswered: stay") << "S,A,1,A;S,A,1,B" << unanswered << "#2 N P" << "2:2 2:2 2:2";
    // Score 0 answered right earns nothing: shown among the wrong ones.
    QTest::newRow("score 0 right counts as wrong") << "S,A,1,A;S,A,0,A" << wrong << "N" << "2:2";
}

void TestAttempt::filters() {
    QFETCH(QString, paper);
    QFETCH(int, filter);
    QFETCH(QString, steps);
    QFETCH(QString, trace);
    Attempt a = sitting(paper);
    a.SetFilter(static_cast<SheetFilter>(filter));
    QCOMPARE(walk(a, steps), trace);
}

void TestAttempt::filterWithNothingCurrent_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("trace");
    // Reviewing after submission, or from an empty cell: the move keeps to the
    // filtered questions (2 and 4 are the wrong ones).
    QTest::newRow("after submission, next") << "S N" << "1:? 2:2";
    QTest::newRow("after submission, previous") << "S P" << "1:? 2:2";
    // c10r0 is cell 11, empty on five questions, so question 1 stays shown. Next then goes to the
    // first wrong question, 2.
    QTest::newRow("from an empty cell") << "c10r0 N" << "11:1? 2:2";
}

void TestAttempt::filterWithNothingCurrent() {
    QFETCH(QString, steps);
    QFETCH(QString, trace);
    Attempt a = sitting(QStringLiteral("S,A,1,A;S,A,1,B;S,A,1,;S,A,1,C;S,A,1,A"));
    a.SetFilter(SheetFilter::Wrong);
    QCOMPARE(walk(a, steps), trace);
}

void TestAttempt::formatTime_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // 9000 seconds is 2 hours 30 minutes, the full time the countdown test counts down from.
    QTest::newRow("full") << 9000 << "02:30:00";
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("one second") << 1 << "00:00:01";
    QTest::newRow("under a minute") << 59 << "00:00:59";
    QTest::newRow("minute boundary") << 60 << "00:01:00";
    QTest::newRow("under an hour") << 3599 << "00:59:59";
    QTest::newRow("hour boundary") << 3600 << "01:00:00";
    // Negative counts are shown as zero.
    QTest::newRow("negative shows zero") << -5 << "00:00:00";
}

void TestAttempt::formatTime() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(Attempt::FormatTime(seconds), text);
}

void TestAttempt::countdown() {
    Attempt a(paperOf(2, 0, 0), kSubject);
    int runOut = 0;
    int ticks = 0;
    // The 10000 bound stops the loop if the clock never reaches zero. From the full time it takes
    // 9000 ticks, and Tick reports run-out only once, on the tick that reaches zero.
    for (; a.remainingSeconds() > 0 && ticks < 10000; ++ticks)
        runOut += a.Tick() ? 1 : 0;
    QCOMPARE(ticks, 9000);
    QCOMPARE(runOut, 1);
    QCOMPARE(a.remainingText(), QStringLiteral("00:00:00"));
    QVERIFY(!a.Tick()); // no second run-out
    QCOMPARE(a.remainingSeconds(), 0);

    // From 2 seconds the first tick leaves 1 and returns false, and the second reaches 0 and
    // returns true.
    a.SetRemainingSeconds(2);
    QVERIFY(!a.Tick());
    QVERIFY(a.Tick());
    // Settings are clamped to the range 0 to kFullSeconds.
    a.SetRemainingSeconds(100000);
    QCOMPARE(a.remainingSeconds(), Attempt::kFullSeconds);
    a.SetRemainingSeconds(-3);
    QCOMPARE(a.remainingSeconds(), 0);
}

void TestAttempt::restore() {
    Attempt a(paperOf(1, 2, 0), kSubject);
    const QVector<GivenAnswer> given{{QStringLiteral("A"), QStringLiteral("1")},
                                     {QString(), QStringLiteral("0")},
                                     {QStringLiteral("AC"), QStringLiteral("0")}};
    // Selection 2, 1234 seconds left and exam mode. Two of the three given answers are non-empty,
    // so two count as answered.
    a.Restore(given, 2, 1234, true);
    QCOMPARE(position(a), QStringLiteral("3:3"));
    QCOMPARE(a.pending(), QStringLiteral("AC")); // the label shows the restored answer
    QCOMPARE(a.remainingSeconds(), 1234);
    QVERIFY(a.examMode());
    QCOMPARE(a.answeredCount(), 2);
    QCOMPARE(slotText(a, 0), QStringLiteral("1.[100](A)【1】{A}<1>《tb_Single1》〖〗"));
    // Answering goes on from the restored selection.
    a.RecordAnswer(QStringLiteral("B"), false);
    QCOMPARE(a.pending(), QStringLiteral("ABC"));

    // Out of range: the last question, the full time at most.
    a.Restore(given, 99, 99999, false);
    QCOMPARE(position(a), QStringLiteral("3:3"));
    QCOMPARE(a.remainingSeconds(), Attempt::kFullSeconds);
    QVERIFY(!a.examMode());
    // Selection -4 clamps to question 1 and -1 seconds to 0.
    a.Restore(given, -4, -1, false);
    QCOMPARE(position(a), QStringLiteral("1:1"));
    QCOMPARE(a.remainingSeconds(), 0);

    // Answers for another paper are not taken.
    Attempt b(paperOf(2, 0, 0), kSubject);
    b.Restore(given, 1, 50, false);
    QCOMPARE(b.answeredCount(), 0);
    QCOMPARE(position(b), QStringLiteral("2:2"));
    QCOMPARE(b.pending(), QString());
}

void TestAttempt::scoring_data() {
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("markWrong");
    QTest::addColumn<int>("unanswered");
    // Each expected result row begins with the subject and '|'.
    const QString subject = kSubject + QLatin1Char('|');
    // Single points 1 of 3 and multiple 2 of 4; cases 2.5 plus 0 make 5.5. Questions 2 and 5,
    // answered wrongly, are marked. Questions 3 and 7, left open, count as wrong in the tallies
    // and as 2 unanswered.
    QTest::newRow("all kinds")
        << "S,A,1,A;S,B,1,C;S,C,1,;M,AB,2,AB;M,ACD,2,AC;C,ABC,2.5,ABC;C,B,2.5,"
        << QStringList{"【单项选择题】共 3 题，得分 1。其中答对 1 题，答错 2 题。",
                       "【多项选择题】共 2 题，得分 2。其中答对 1 题，答错 1 题。",
                       "【案例分析题】共 2 题，得分 2.5。其中答对 1 题，答错 1 题。"}
        << "5.5"
        << subject + "单项选择题|3|1|2|0.333333333333333;" + subject + "多项选择题|2|1|1|0.5;" + subject + "案例分析题|2|1|1|0.5"
        << "2 5" << 2;
    QTest::newRow("no multiple choice")
        << "S,A,1,A;C,B,2,B"
        << QStringList{"【单项选择题】共 1 题，得分 1。其中答对 1 题，答错 0 题。",
                       "【案例分析题】共 1 题，得分 2。其中答对 1 题，答错 0 题。"}
        << "3" << subject + "单项选择题|1|1|0|1;" + subject + "案例分析题|1|1|0|1" << "" << 0;
    QTest::newRow("nothing answered")
        << "S,A,1,;M,AB,2,"
        << QStringList{"【单项选择题】共 1 题，得分 0。其中答对 0 题，答错 1 题。",
                       "【多项选择题】共 1 题，得分 0。其中答对 0 题，答错 1 题。"}
        << "0" << subject + "单项选择题|1|0|1|0;" + subject + "多项选择题|1|0|1|0" << "" << 2;
    // The 0-scored right answer earns nothing and is tallied wrong, yet it is not marked.
    QTest::newRow("score 0 answered right counts wrong, not marked")
        << "S,A,0,A;S,B,1,B"
        << QStringList{"【单项选择题】共 2 题，得分 1。其中答对 1 题，答错 1 题。"} << "1"
        << subject + "单项选择题|2|1|1|0.5" << "" << 0;
    // Score "abc" counts as right but adds nothing, so the total is just the 2 of the other
    // question.
    QTest::newRow("score not a number earns nothing, counts right")
        << "M,AB,abc,AB;M,AB,2,AB"
        << QStringList{"【多项选择题】共 2 题，得分 2。其中答对 2 题，答错 0 题。"} << "2"
        << subject + "多项选择题|2|2|0|1" << "" << 0;
    // 2.5 + 0.5 + 0.1 + 0.2 must print as 3.3 in both the line and the total.
    QTest::newRow("fractional scores")
        << "C,A,2.5,A;C,B,0.5,B;C,C,0.1,C;C,D,0.2,D"
        << QStringList{"【案例分析题】共 4 题，得分 3.3。其中答对 4 题，答错 0 题。"} << "3.3"
        << subject + "案例分析题|4|4|0|1" << "" << 0;
    QTest::newRow("tenths over kinds")
        << "S,A,0.1,A;M,AB,0.2,AB;C,A,0.4,A"
        << QStringList{"【单项选择题】共 1 题，得分 0.1。其中答对 1 题，答错 0 题。",
                       "【多项选择题】共 1 题，得分 0.2。其中答对 1 题，答错 0 题。",
                       "【案例分析题】共 1 题，得分 0.4。其中答对 1 题，答错 0 题。"}
        << "0.7" << subject + "单项选择题|1|1|0|1;" + subject + "多项选择题|1|1|0|1;" + subject + "案例分析题|1|1|0|1" << ""
        << 0;
    // "a" against "A", "AC" against "CA" and "A" against " A" are all wrong and marked 1 2 3. Only
    // question 4 scores.
    QTest::newRow("marking compares exact text")
        << "S,a,1,A;M,CA,2,AC;S, A,1,A;S,A,1,A"
        << QStringList{"【单项选择题】共 3 题，得分 1。其中答对 1 题，答错 2 题。",
                       "【多项选择题】共 1 题，得分 0。其中答对 0 题，答错 1 题。"}
        << "1" << subject + "单项选择题|3|1|2|0.333333333333333;" + subject + "多项选择题|1|0|1|0" << "1 2 3" << 0;
    // The X row is marked wrong as question 1 but appears in no kind line or result row.
    QTest::newRow("a row of no kind is marked but not counted")
        << "X,A,1,B;S,A,1,A" << QStringList{"【单项选择题】共 1 题，得分 1。其中答对 1 题，答错 0 题。"} << "1"
        << subject + "单项选择题|1|1|0|1" << "1" << 0;
    // An empty paper gives no kind lines, a total of 0 and no result rows.
    QTest::newRow("empty paper") << "" << QStringList{} << "0" << "" << "" << 0;
}

void TestAttempt::scoring() {
    QFETCH(QString, paper);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    QFETCH(QString, rows);
    QFETCH(QString, markWrong);
    QFETCH(int, unanswered);
    const ExamReport r = ScoreAttempt(sitting(paper));
    QCOMPARE(r.text, reportOf(lines, total));
    QCOMPARE(StringHelper::FloatToStr(r.total), total);
    QCOMPARE(rowsText(r), rows);
    QCOMPARE(numbers(r.markWrong), markWrong);
    QCOMPARE(r.unanswered, unanswered);
    // The box text adds the unanswered count in a final line.
    QCOMPARE(r.boxText(), r.text + QStringLiteral("（其中未作答 %1 题）\r\n").arg(unanswered));
}

void TestAttempt::reportTextExactly() {
    const ExamReport r = ScoreAttempt(sitting(QStringLiteral("S,A,1,A;S,B,1,C;S,C,1,")));
    // The exact text of a one-kind report: kind line, blank line, separator, blank line, total.
    QCOMPARE(r.text, QStringLiteral("【单项选择题】共 3 题，得分 1。其中答对 1 题，答错 2 题。\r\n\r\n"
                                    "_____________________________________________________\r\n\r\n"
                                    "【考试总分】1\r\n"));
    QCOMPARE(r.boxText(), r.text + QStringLiteral("（其中未作答 1 题）\r\n"));
    // tally is indexed by kind: [0] singles, [1] multiples, which here has none.
    QCOMPARE(r.tally[0].count, 3);
    QCOMPARE(r.tally[0].right, 1);
    QCOMPARE(r.tally[0].wrong, 2);
    QCOMPARE(r.tally[1].count, 0);
}

void TestAttempt::sumFollowsSheetColumns() {
    // 19 singles: column 0 holds questions 1 and 19, so the points add up as
    // q1, q19, q2, …; in number order 1 would be lost against 1e16.
    QStringList items;
    for (int i = 1; i <= 19; ++i) {
        // Only questions 1, 2 and 19 are answered. Adding in column order, 1e16 + (-1e16) gives 0
        // and then 1 is added. A double cannot hold 1e16 + 1, so number order would lose the 1.
        const QString score = i == 1    ? QStringLiteral("10000000000000000")
                              : i == 19 ? QStringLiteral("-10000000000000000")
                              : i == 2  ? QStringLiteral("1")
                                        : QStringLiteral("0");
        items << QStringLiteral("S,A,%1,%2").arg(score, i <= 2 || i == 19 ? QStringLiteral("A") : QString());
    }
    const ExamReport r = ScoreAttempt(sitting(items.join(QLatin1Char(';'))));
    QCOMPARE(StringHelper::FloatToStr(r.tally[0].points), QStringLiteral("1"));
    QVERIFY(r.text.endsWith(QStringLiteral("【考试总分】1\r\n")));
    // Questions 3 to 18 are left open: 16.
    QCOMPARE(r.unanswered, 16);
}

void TestAttempt::accuracyOfThreeInSeven() {
    const ExamReport r =
        ScoreAttempt(sitting(QStringLiteral("S,A,1,A;S,A,1,A;S,A,1,A;S,A,1,B;S,A,1,C;S,A,1,;S,A,1,D")));
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows[0].count, 7);
    QCOMPARE(r.rows[0].right, 3);
    QCOMPARE(r.rows[0].wrong, 4);
    // 3/7 printed to 15 significant digits.
    QCOMPARE(StringHelper::FloatToStr(r.rows[0].accuracy), QStringLiteral("0.428571428571429"));
    QCOMPARE(r.rows[0].kind, QStringLiteral("单项选择题"));
    QCOMPARE(r.rows[0].subject, kSubject);
    // Questions 4, 5 and 7 were answered wrongly. Open question 6 is tallied wrong but not marked.
    QCOMPARE(numbers(r.markWrong), QStringLiteral("4 5 7"));
}


// A case item is answered as 不定项 in a mock exam (letters collected until
// OK, whatever the stored answer's length); everything else as in practice.
// A mock exam never reports a match (nothing clears a wrong mark during it).
void TestAttempt::answeringByMode_data() {
    QTest::addColumn<bool>("mock");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("trace"); // as in answering()
    QTest::addColumn<QString>("earned");
    QTest::newRow("practice case, one letter") << false << QChar('C') << "B" << "A B" << "A!{A} B=!{B}" << "3";
    // A one-letter case answer in a mock still collects letters: A, B, then A deselected leaves B,
    // written only at OK. No '=' mark appears even though B matches.
    QTest::newRow("mock case, one letter") << true << QChar('C') << "B" << "A B A OK" << "A{} AB{} B{} B!{B}" << "3";
    // Two letters given against one stored letter earn 0.
    QTest::newRow("mock case, one letter, two given") << true << QChar('C') << "B" << "B A OK" << "B{} AB{} AB!{AB}"
                                                      << "0";
    QTest::newRow("practice case, several letters")
        << false << QChar('C') << "ABC" << "C A B OK" << "C{} AC{} ABC={} ABC=!{ABC}" << "3";
    QTest::newRow("mock case, several letters") << true << QChar('C') << "ABC" << "C A B OK" << "C{} AC{} ABC{} ABC!{ABC}"
                                                << "3";
    QTest::newRow("mock case, empty answer waits for OK") << true << QChar('C') << "" << "A A OK" << "A{} -{} -!{}"
                                                          << "3";
    QTest::newRow("mock single stays single") << true << QChar('S') << "B" << "A B" << "A!{A} B!{B}" << "3";
    QTest::newRow("mock multiple as described") << true << QChar('M') << "AD" << "D A OK" << "D{} AD{} AD!{AD}" << "3";
}

void TestAttempt::answeringByMode() {
    QFETCH(bool, mock);
    QFETCH(QChar, kind);
    QFETCH(QString, answer);
    QFETCH(QString, clicks);
    QFETCH(QString, trace);
    QFETCH(QString, earned);
    Paper p;
    p.questions << question('S', QStringLiteral("A"), QStringLiteral("1"), 1) << question(kind, answer, QStringLiteral("3"), 2);
    Attempt a(p, kSubject);
    a.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    a.SelectNumber(2);
    a.ResetPending();
    // Letters are collected for a mock case item or for any stored answer of two or more letters.
    QCOMPARE(a.collectsLetters(1), (mock && kind == QLatin1Char('C')) || answer.size() >= 2);
    QStringList steps;
    for (const QString& c : clicks.split(QLatin1Char(' '))) {
        const Attempt::Recorded r = a.RecordAnswer(c, false);
        // Before submission no click is refused.
        QVERIFY(!r.refused);
        steps << (a.pending().isEmpty() ? QStringLiteral("-") : a.pending()) +
                     (r.matched == 1 ? QStringLiteral("=") : QString()) +
                     (r.written == 1 ? QStringLiteral("!") : QString()) + QLatin1Char('{') + a.answer(1).given +
                     QLatin1Char('}');
    }
    QCOMPARE(steps.join(QLatin1Char(' ')), trace);
    QCOMPARE(a.answer(1).earned, earned);
}

// Practice wraps from the last question to the first; a mock exam stops there,
// by a move or by the automatic advance, until it is submitted or filtered.
void TestAttempt::mockStopsAtTheLastQuestion_data() {
    QTest::addColumn<bool>("mock");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("trace");
    QTest::newRow("practice wraps") << false << "#3 N" << "3:3 1:1";
    // A mock exam stays on question 3 at each next.
    QTest::newRow("mock stays") << true << "#3 N N" << "3:3 3:3 3:3";
    // Previous from the last question still works in a mock.
    QTest::newRow("mock goes back") << true << "#3 N P" << "3:3 3:3 2:2";
    // After submission a mock wraps like practice.
    QTest::newRow("mock after submission wraps") << true << "S #3 N" << "1:? 3:3 1:1";
}

void TestAttempt::mockStopsAtTheLastQuestion() {
    QFETCH(bool, mock);
    QFETCH(QString, steps);
    QFETCH(QString, trace);
    Attempt a(paperOf(3, 0, 0), kSubject);
    a.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    QCOMPARE(walk(a, steps), trace);

    // The automatic advance after the last answer.
    Attempt b(paperOf(3, 0, 0), kSubject);
    b.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    b.SelectNumber(3);
    // The submitted row is skipped here, as the check is meant for the advance before submission.
    if (!steps.startsWith(QLatin1Char('S'))) {
        const Attempt::Recorded r = b.RecordAnswer(QStringLiteral("A"), true);
        // atEnd reports that the mock stopped at the last question instead of moving. Practice
        // wraps to 1.
        QCOMPARE(r.atEnd, mock);
        QCOMPARE(r.moved, !mock);
        QCOMPARE(shownNo(b), mock ? QStringLiteral("3") : QStringLiteral("1"));
        QVERIFY(b.isAnswered(2));
    }
}

// After submission a mock exam refuses every change; practice takes changes and
// keeps what was submitted beside them.
void TestAttempt::submittedAnswersStay_data() {
    QTest::addColumn<bool>("mock");
    QTest::newRow("practice") << false;
    QTest::newRow("mock") << true;
}

void TestAttempt::submittedAnswersStay() {
    QFETCH(bool, mock);
    Attempt a = sitting(QStringLiteral("S,A,1,B;S,A,1,;M,AB,2,AB"));
    a.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    // Before MarkSubmitted no submitted answer is kept.
    QVERIFY(a.submittedAnswer(0).isEmpty()); // nothing submitted yet
    a.MarkSubmitted();
    // Only a mock exam turns read-only on submission.
    QCOMPARE(a.readOnly(), mock);
    a.SelectNumber(1);
    a.ResetPending();
    const Attempt::Recorded r = a.RecordAnswer(QStringLiteral("A"), true);
    QCOMPARE(r.refused, mock);
    // Practice replaces B with A, but the submitted B is still reported beside it.
    QCOMPARE(a.answer(0).given, mock ? QStringLiteral("B") : QStringLiteral("A"));
    QCOMPARE(a.submittedAnswer(0), QStringLiteral("B"));
    QCOMPARE(a.submittedAnswer(1), QString());
    QCOMPARE(a.submittedAnswer(2), QStringLiteral("AB"));
}

// 重做错题: the questions wrong or open when submitted, in sheet order, the same paper's.
void TestAttempt::redoPaper_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("afterwards"); // answers changed after submission (practice)
    QTest::addColumn<QString>("ids");
    // Question 1 is wrong, 2 is open and 4 gives "A" against "AB", so ids 1 2 4. Questions 3 and 5
    // are right.
    QTest::newRow("wrong and open") << "S,A,1,B;S,A,1,;S,A,1,A;M,AB,2,A;C,C,2,C" << "" << "1 2 4";
    QTest::newRow("all right") << "S,A,1,A;M,AB,2,AB" << "" << "";
    QTest::newRow("none answered") << "S,A,1,;C,B,2," << "" << "1 2";
    // Question 1, wrong when submitted, stays in the redo paper though it is now answered right.
    QTest::newRow("changes after submission do not count") << "S,A,1,B;S,A,1,A" << "A" << "1";
}

void TestAttempt::redoPaper() {
    QFETCH(QString, spec);
    QFETCH(QString, afterwards);
    QFETCH(QString, ids);
    Attempt a = sitting(spec);
    a.MarkSubmitted();
    if (!afterwards.isEmpty()) {
        a.SelectNumber(1);
        a.RecordAnswer(afterwards, false);
        QCOMPARE(a.answer(0).given, afterwards);
    }
    const Paper redo = a.RedoPaper();
    QStringList got;
    for (const PaperQuestion& q : redo.questions)
        got << q.id;
    QCOMPARE(got.join(QLatin1Char(' ')), ids);
    // The redo paper keeps the original subject and title.
    QCOMPARE(redo.subject, a.paper().subject);
    QCOMPARE(redo.title, a.paper().title);
}

void TestAttempt::flags() {
    // 3 singles, 1 multiple and 1 case: five questions.
    Attempt a(paperOf(3, 1, 1), kSubject);
    QCOMPARE(a.flaggedCount(), 0);
    a.SelectNumber(2);
    // ToggleFlag returns the 0-based index of the question toggled, 1 for question 2.
    QCOMPARE(a.ToggleFlag(), 1);
    a.SelectNumber(5);
    QCOMPARE(a.ToggleFlag(), 4);
    QVERIFY(a.isFlagged(1) && a.isFlagged(4) && !a.isFlagged(0));
    QCOMPARE(a.flaggedCount(), 2);
    // The filter goes only through the flagged questions.
    a.SetFilter(SheetFilter::Flagged);
    QCOMPARE(walk(a, QStringLiteral("N N P")), QStringLiteral("2:2 5:5 2:2"));
    a.SetFilter(SheetFilter::All);
    a.SelectNumber(2);
    QCOMPARE(a.ToggleFlag(), 1); // off again
    QCOMPARE(a.flaggedCount(), 1);
    // An empty cell: no question to flag.
    a.SelectNumber(8);
    QCOMPARE(a.ToggleFlag(), -1);
    QCOMPARE(a.flaggedCount(), 1);
    // Flags of another length (an older save) are none.
    a.SetFlags({true, true});
    QCOMPARE(a.flaggedCount(), 0);
    // Five entries match the five questions, so this list is taken.
    a.SetFlags({false, false, true, false, false});
    QVERIFY(a.isFlagged(2));
}

void TestAttempt::endingOfTheReport_data() {
    QTest::addColumn<bool>("mock");
    QTest::addColumn<bool>("timeUp");
    QTest::addColumn<QString>("ending");
    // Practice reports get no ending line, with or without time up.
    QTest::newRow("practice by hand") << false << false << "";
    QTest::newRow("practice at time up") << false << true << "";
    QTest::newRow("mock by hand") << true << false << "考生交卷";
    QTest::newRow("mock at time up") << true << true << "考试时间到，已自动交卷";
}

void TestAttempt::endingOfTheReport() {
    QFETCH(bool, mock);
    QFETCH(bool, timeUp);
    QFETCH(QString, ending);
    Attempt a = sitting(QStringLiteral("S,A,1,A;S,A,1,"));
    a.SetMode(mock ? SittingMode::Mock : SittingMode::Practice);
    ExamReport r = ScoreAttempt(a);
    // timeUp is set on the report directly, without running the clock down.
    r.timeUp = timeUp;
    QCOMPARE(r.endingText(), ending);
    const QString box = r.text + QStringLiteral("（其中未作答 1 题）\r\n");
    // The ending, when present, follows the unanswered line in its own CRLF-terminated line.
    QCOMPARE(r.boxText(), ending.isEmpty() ? box : box + ending + QStringLiteral("\r\n"));
}

LAW_TEST_MAIN(TestAttempt)
#include "tst_attempt.moc"
