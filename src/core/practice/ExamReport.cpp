/*
 * Scores a sitting into an ExamReport. It walks the sheet, tallies count, points, right and wrong
 * per question kind, and lists the answered questions whose letters differ from the answer. It
 * then writes one report line and one result row per kind present, plus the total. endingText and
 * boxText add the unanswered count and, for a mock exam, how it was handed in.
 */
#include "practice/ExamReport.h"

#include "text/StringHelper.h"

namespace {
const QString kEol = QStringLiteral("\r\n");
}

ExamReport ScoreAttempt(const Attempt& attempt) {
    ExamReport report;
    report.mock = attempt.isMock();
    const int n = attempt.count();
    // Rows round up, with at least one. Example: 40 questions give (40 + 17) / 18 = 3 rows.
    const int rows = qMax(1, (n + Attempt::kColumns - 1) / Attempt::kColumns);
    // Column by column, top to bottom: the points are summed in the sheet's own
    // order, so a fractional total comes out the same to the last digit.
    for (int c = 0; c < Attempt::kColumns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int i = r * Attempt::kColumns + c;
            if (i >= n)
                continue;
            const PaperQuestion& q = attempt.question(i);
            const GivenAnswer& a = attempt.answer(i);
            // Marking wrong compares letters, but the right and wrong tallies below go by the
            // earned text, and unanswered questions are counted before kinds are checked.
            if (!a.given.isEmpty() && a.given != q.answer)
                report.markWrong << i;
            if (a.given.isEmpty())
                ++report.unanswered;
            const QuestionKind kind = q.kind();
            if (kind == QuestionKind::None)
                continue;
            KindTally& k = report.tally[int(kind)];
            ++k.count;
            // A score that is not a number (a damaged bank row) earns nothing.
            double earned = 0;
            if (StringHelper::TryStrToFloat(a.earned, &earned))
                k.points += earned;
            // Any earned text other than "0" counts as right, even one that failed to parse and
            // added no points.
            if (a.earned == QLatin1String("0"))
                ++k.wrong;
            else
                ++k.right;
        }
    }

    QStringList lines;
    // All three tallies add to the total; a kind with no questions has 0 points, and skipping it
    // here keeps the division by count above zero.
    for (int i = 0; i < 3; ++i) {
        const KindTally& k = report.tally[i];
        report.total += k.points;
        if (k.count <= 0)
            continue;
        const QuestionKind kind = Vocabulary::kindAt(i);
        lines << Vocabulary::kindHeading(kind) + QStringLiteral("共 ") + QString::number(k.count) + QStringLiteral(" 题，得分 ") +
                     StringHelper::FloatToStr(k.points) + QStringLiteral("。其中答对 ") + QString::number(k.right) +
                     QStringLiteral(" 题，答错 ") + QString::number(k.wrong) + QStringLiteral(" 题。") + kEol;
        report.rows << ResultRow{attempt.subjectName(), Vocabulary::kindName(kind), k.count, k.right, k.wrong,
                                 double(k.right) / k.count};
    }
    lines << QString(53, QLatin1Char('_')) + kEol;
    lines << QStringLiteral("【考试总分】") + StringHelper::FloatToStr(report.total);
    report.text = StringHelper::JoinLines(lines);
    return report;
}

QString ExamReport::endingText() const {
    if (!mock)
        return QString();
    return timeUp ? QStringLiteral("考试时间到，已自动交卷") : QStringLiteral("考生交卷");
}

QString ExamReport::boxText() const {
    const QString box = text + QStringLiteral("（其中未作答 %1 题）").arg(unanswered) + kEol;
    return mock ? box + endingText() + kEol : box;
}
