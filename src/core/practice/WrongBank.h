#pragma once
// The wrong bank of one subject as a list (what a practice of it loads), and its
// practice with the most missed questions first. Widget-free.

#include "practice/Paper.h"

#include <QString>
#include <QVector>

namespace WrongBank {

struct Item {
    PaperQuestion question;
    QString topic;     // the question text as stored
    int wrongTimes = 0;
    QString paper;     // the paper's title
};

// Every question of the subject marked wrong whose paper exists, in the order a
// practice of the wrong bank puts them. Throws ESqliteException.
QVector<Item> List(int subject);

// The same questions, most missed first within each kind (the sheet's ranges
// need the kinds in order); equal counts keep their order.
void SortByWrongTimes(Paper& paper, const QVector<Item>& items);

// The first words of a question for a one-line list.
QString FirstWords(const QString& topic, int length = 30);

// The wrong bank as a practice loads it, optionally most missed first.
Paper Load(int subject, bool byWrongTimes);
} // namespace WrongBank
