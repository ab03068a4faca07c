// The author's paper moves, on a generated bank (papers of 90 questions):
//   paper_export_ms  a paper read from the bank and written as text
//   paper_parse_ms   that text read back into questions
//   paper_import_ms  the parsed paper stored as a new paper (one transaction)
//   question_save_ms one question edit stored by the bank manager
#include "BankBuilder.h"
#include "BenchUtil.h"
#include "authoring/BankEditor.h"
#include "authoring/PaperText.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QString error;
    if (!BankBuilder::BuildGeneratedBank(QDir(dir.path()).filePath(QStringLiteral("law.dll")), 2, false,
                                         &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 paper = BankEditor::Papers(1).first().id;
    QString text;
    bench::print("paper_export_ms", bench::timeIt(9, nullptr, [&] {
                     text = PaperText::Write(BankEditor::LoadPaper(1, paper));
                 }));
    PaperText::Paper parsed;
    bench::print("paper_parse_ms", bench::timeIt(21, nullptr, [&] { parsed = PaperText::Parse(text); }));
    int n = 0;
    bench::print("paper_import_ms", bench::timeIt(9, nullptr, [&] {
                     BankEditor::ImportPaper(2, parsed, QStringLiteral("导入 %1").arg(++n));
                 }));
    BankEditor::QuestionInfo q = BankEditor::Questions(1, paper).first();
    bench::print("question_save_ms", bench::timeIt(9, nullptr, [&] {
                     q.analysis = QStringLiteral("解析 %1").arg(++n);
                     BankEditor::SaveQuestion(1, q);
                 }));
    return 0;
}
