#pragma once
// The candidate's own note on a question, plain text, in a table of its own
// made at the first note: a bank without notes opens and stays unchanged.

#include "bank/Questions.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace Notes {
// The note of a question; empty when it has none. Throws ESqliteException.
QString Of(const QString& table, const QString& id);
// Keeps the note, or removes it when text is blank, in its own transaction.
// Throws ESqliteException and then keeps nothing.
void Save(const QString& table, const QString& id, const QString& text, const QString& at);
// The notes of the questions that have one, keyed table + '/' + id. Throws ESqliteException.
QHash<QString, QString> OfMany(const QVector<QuestionRef>& questions);
QString Key(const QString& table, const QString& id);

struct Noted {
    QString table;
    QString id;
    QString note;
};
// The notes LIKE pattern (escaped with \), at most rows of them, newest first.
// Throws ESqliteException.
QVector<Noted> Matching(const QString& pattern, int rows);
} // namespace Notes
