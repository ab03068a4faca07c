#pragma once
// A paper (or a wrong bank) printed to PDF: the questions with their options,
// case texts and pictures, then optionally the answers and analyses; the title
// at the top and the page number at the bottom of every page. Text stays text,
// so it can be selected and searched in a viewer.

#include "authoring/BankEditor.h"

#include <QString>
#include <QVector>

#include <stdexcept>

namespace PaperPdf {
// The document's body as HTML, every bank text escaped; pictures are named
// "pic:<n>" (n: their order in pictureNames), never by their stored names.
QString Html(const QVector<BankEditor::QuestionInfo>& questions, bool withAnswers, QStringList* pictureNames);
// A PDF that could not be written: what the candidate is told, and the system's words.
class WriteError : public std::runtime_error {
public:
    WriteError(const QString& text, const QString& details);
    QString text() const { return m_text; }
    QString details() const { return m_details; }

private:
    QString m_text;
    QString m_details;
};

// Writes the PDF, replacing the file only when the whole of it is written;
// throws WriteError otherwise (an existing file is then left as it was).
void Write(const QString& path, const QString& title, const QVector<BankEditor::QuestionInfo>& questions,
           bool withAnswers);
} // namespace PaperPdf
