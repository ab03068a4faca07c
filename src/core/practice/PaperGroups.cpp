/*
 * Sorts paper titles into real and mock groups, each split by the year its title names, and
 * formats the summary shown beside a paper that was sat. Group calls YearOf on every title;
 * ProgressText stands apart.
 */
#include "practice/PaperGroups.h"

#include "text/StringHelper.h"

#include <map>
#include <QRegularExpression>

#include <functional>

int PaperGroups::YearOf(const QString& title) {
    // Not inside a longer number: "20151" is no year.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)((?:19|20)\\d\\d)(?!\\d)"));
    // Only the first year found counts: "2015年真题" gives 2015, "20151期" gives 0.
    const QRegularExpressionMatch m = year.match(title);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QVector<PaperGroups::Kind> PaperGroups::Group(const QVector<PaperRow>& papers) {
    QVector<Kind> out;
    // Two passes over all papers, real then mock, so real comes first and each year keeps the
    // input order.
    for (const bool real : {true, false}) {
        // Newest year first; titles without a year (0) after every year.
        std::map<int, QStringList, std::greater<int>> byYear;
        QStringList undated;
        for (const PaperRow& p : papers) {
            if (p.real != real)
                continue;
            const int year = YearOf(p.title);
            if (year == 0)
                undated << p.title;
            else
                byYear[year] << p.title;
        }
        Kind kind{real ? QStringLiteral("真题") : QStringLiteral("模拟题"), {}};
        // std::greater makes the map run newest first, e.g. 2016, 2015.
        for (const auto& [year, titles] : byYear)
            kind.years.push_back({QStringLiteral("%1年").arg(year), titles});
        if (!undated.isEmpty())
            kind.years.push_back({QStringLiteral("其他"), undated});
        if (!kind.years.isEmpty())
            out << kind;
    }
    return out;
}

QString PaperGroups::ProgressText(const Sittings::Progress& progress) {
    // A paper with zero (or negative) times gets no text.
    if (progress.times <= 0)
        return QString();
    return QStringLiteral("已做 %1 次 · 最高 %2").arg(progress.times).arg(StringHelper::FloatToStr(progress.best));
}
