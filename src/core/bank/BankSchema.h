#pragma once
// The tables of the question bank. The program itself never creates or alters
// tables; the bank tool, tests and benchmarks build banks from this description.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace BankSchema {
QString SubjectName(int subject); // 1..4, empty otherwise
QStringList CreateStatements();   // every table of the bank, in order

// The twelve question tables tb_Single1 … tb_CaseItem4.
const QStringList& QuestionTables();
bool IsQuestionTable(const QString& name);
// A whole number in decimal that may stand unquoted in a statement.
bool IsWholeNumber(const QString& text);

// Creates a bank with every table at path. Refuses an existing file unless
// overwrite is set. Returns false with a one-line reason on failure.
bool CreateEmptyBank(const QString& path, bool overwrite, QString* error);

// The number of tables in the bank at path; throws ESqliteException when it
// cannot be opened or read.
qint64 TableCount(const QString& path);

// Runs statements on an open connection; throws ESqliteException on failure.
void Exec(sqlite3* db, const QString& sql);
} // namespace BankSchema
