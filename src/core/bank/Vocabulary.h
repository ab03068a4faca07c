#pragma once
// The words of the question bank, in one place: the four subjects with the numbers
// the bank stores for them, the three kinds of question, and the tables that hold
// them. Every list of subject names, kind names or table names is built from here.

#include <QString>
#include <QVector>

#include <optional>

// The number is the one stored in the bank (tb_Paper1 … tb_Paper4, Km columns).
enum class Subject { Law = 1, Economy = 2, Management = 3, Practice = 4 };

// The question kind a source table names; the numbers are the sheet order.
enum class QuestionKind { None = -1, Single = 0, Multi = 1, Case = 2 };

namespace Vocabulary {
// The four subjects and the three kinds, in the order they are shown.
const QVector<Subject>& subjects();
const QVector<QuestionKind>& kinds();

int number(Subject subject);
// 1..4 → the subject; anything else → nothing.
std::optional<Subject> subjectOf(int number);
// "综合法律知识" …; empty for a number that is no subject.
QString subjectName(Subject subject);
QString subjectName(int number);

// "单项选择题", "多项选择题", "案例分析题"; empty for None.
QString kindName(QuestionKind kind);
// "【单项选择题】" …, as a section of a paper is headed.
QString kindHeading(QuestionKind kind);
// The score a question of the kind has when none is given: "1" or "2".
QString defaultScore(QuestionKind kind);
// The kind at a position of the sheet order 0..2; None otherwise.
QuestionKind kindAt(int index);

// tb_Single1 … tb_CaseItem4; empty for None.
QString questionTable(QuestionKind kind, Subject subject);
QString paperTable(Subject subject); // tb_PaperN
QString caseTable(Subject subject);  // tb_CaseTopicN
// The twelve question tables, kind by kind, subject by subject.
const QStringList& questionTables();
bool isQuestionTable(const QString& name);
// The kind a table's name speaks of, tested as substrings (tbName values may
// carry more than the bare name).
QuestionKind kindOfTable(const QString& table);
// The subject of a question table; nothing for another name.
std::optional<Subject> subjectOfTable(const QString& table);
} // namespace Vocabulary
