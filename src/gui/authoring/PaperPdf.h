#pragma once
// A paper (or a wrong bank) printed to PDF: the questions with their options,
// case texts and pictures, then optionally the answers and analyses; the title
// at the top and the page number at the bottom of every page. Text stays text,
// so it can be selected and searched in a viewer.

#include "authoring/BankEditor.h"

#include <QString>
#include <QVector>

namespace PaperPdf {
// The document's body as HTML, every bank text escaped; pictures are named
// "pic:<n>" (n: their order in pictureNames), never by their stored names.
QString Html(const QVector<BankEditor::QuestionInfo>& questions, bool withAnswers, QStringList* pictureNames);
// Writes the PDF; throws std::runtime_error when the file cannot be written.
void Write(const QString& path, const QString& title, const QVector<BankEditor::QuestionInfo>& questions,
           bool withAnswers);
} // namespace PaperPdf
