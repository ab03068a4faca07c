#pragma once
// Where a submitted sitting's time went: its total over the answers logged for
// it and the questions that took longest, as the by-sitting view tells them.

#include <QString>
#include <QVector>

namespace SittingTime {
struct Slow {
    QString table;
    QString id;
    int seconds = 0;
    QString topic; // the question's text today, empty when it has left the bank
};
struct Summary {
    int seconds = 0;  // over the answers logged
    int answered = 0; // answers logged
    QVector<Slow> slowest; // longest first, ties in the order answered
};
// The sitting's log read with the slowest questions' texts. Throws ESqliteException.
Summary Of(qint64 sitting, int slowest = 3);
// "1小时39分0秒", "25分10秒", "45秒".
QString DurationText(int seconds);
// What the view says; a sitting that logged nothing (submitted before answers
// were logged) says so.
QString Text(const Summary& summary);
} // namespace SittingTime
