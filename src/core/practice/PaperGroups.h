#pragma once
// How a subject page lists its papers: as they come while there are few; by
// real or mock and then by year when there are many, each group keeping the
// papers' order. And what it says beside a paper that was sat.

#include "bank/Questions.h"
#include "bank/Sittings.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace PaperGroups {
// Papers listed without groups up to this many.
constexpr int kUngroupedAtMost = 12;

struct Year {
    QString name; // "2015年", or "其他" for titles that name no year
    QStringList titles;
};
struct Kind {
    QString name; // "真题" or "模拟题"
    QVector<Year> years; // newest first, "其他" last
};
// The shown papers in the order listed: real ones first, then mock ones, each
// by year; a kind without papers is left out.
QVector<Kind> Group(const QVector<PaperRow>& papers);
// The year a title names (a four-digit 19xx or 20xx), 0 for none.
int YearOf(const QString& title);
// "已做 3 次 · 最高 78"; empty for a paper never sat.
QString ProgressText(const Sittings::Progress& progress);
} // namespace PaperGroups
