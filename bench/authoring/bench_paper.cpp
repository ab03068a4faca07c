// The author's paper moves, on a generated bank (papers of 90 questions):
//   paper_export_ms  a paper read from the bank and written as text
//   paper_parse_ms   that text read back into questions
//   paper_import_ms  the parsed paper stored as a new paper (one transaction)
//   question_save_ms one question edit stored by the bank manager
//   paper_list_8k_ms the bank manager's list of a paper of 8,000 case questions
//                    (2,000 cases of four) read from the bank
//   manager_list_8k_ms that paper chosen in the bank manager: read and shown in its table
//   import_50mb_ms   a text file of about 50 MB (95,000 case questions) decoded,
//                    read into questions and stored as a new paper
#include "BankBuilder.h"
#include "BenchUtil.h"
#include "authoring/BankEditor.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/PaperText.h"
#include "text/TextFile.h"

#include <QApplication>
#include <QTableWidget>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    PaperText::Paper big;
    big.title = QStringLiteral("案例 8000 题");
    for (int c = 0; c < 2000; ++c) {
        big.cases.push_back({QStringLiteral("案例材料 %1").arg(c), QString()});
        for (int i = 0; i < 4; ++i) {
            PaperText::Question item;
            item.kind = QuestionKind::Case;
            item.topic = QStringLiteral("案例 %1 第 %2 问").arg(c).arg(i);
            item.options = QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                                       QStringLiteral("丁"), QString()};
            item.answer = QStringLiteral("A");
            item.score = QStringLiteral("2");
            item.caseIndex = c;
            big.questions.push_back(item);
        }
    }
    const qint64 bigPaper = BankEditor::ImportPaper(3, big).paperId;
    bench::print("paper_list_8k_ms", bench::timeIt(5, nullptr, [&] {
                     if (BankEditor::Questions(3, bigPaper).size() != 8000)
                         std::abort();
                 }));
    {
        TFrmBankManager manager;
        manager.RefreshTree();
        auto* table = manager.findChild<QTableWidget*>(QStringLiteral("twQuestions"));
        bench::print("manager_list_8k_ms", bench::timeIt(5, [&] { manager.SelectPaper(3, 0); }, [&] {
                         manager.SelectPaper(3, bigPaper);
                         if (table->rowCount() != 8000)
                             std::abort();
                     }));
    }
    // The big file as an author would hand it in: long case materials, four
    // options and an analysis to every question.
    PaperText::Paper huge;
    huge.title = QStringLiteral("案例 95000 题");
    const QString material = QStringLiteral("某有限责任公司与其供应商就买卖合同的履行发生争议，公司法律顾问审查了合同条款。").repeated(8);
    for (int c = 0; c < 19000; ++c) {
        huge.cases.push_back({QStringLiteral("案例材料 %1：").arg(c) + material, QString()});
        for (int i = 0; i < 5; ++i) {
            PaperText::Question item;
            item.kind = QuestionKind::Case;
            item.topic = QStringLiteral("案例 %1 第 %2 问：下列关于合同效力和违约责任的说法，哪些是正确的？").arg(c).arg(i);
            item.options = QStringList{QStringLiteral("合同自成立时生效"), QStringLiteral("供应商应承担违约责任"),
                                       QStringLiteral("公司可以解除合同"), QStringLiteral("双方可以协商变更"),
                                       QString()};
            item.answer = QStringLiteral("ABD");
            item.score = QStringLiteral("2");
            item.analysis = QStringLiteral("依据民法典合同编的规定，依法成立的合同自成立时生效。");
            item.caseIndex = c;
            huge.questions.push_back(item);
        }
    }
    const QByteArray file = PaperText::Write(huge).toUtf8();
    std::fprintf(stderr, "import_50mb: %lld bytes, %lld questions\n", qint64(file.size()),
                 qint64(huge.questions.size()));
    qint64 hugePaper = 0;
    int round = 0;
    bench::print("import_50mb_ms", bench::timeIt(3, nullptr, [&] {
                     const PaperText::Paper read = PaperText::Parse(TextFile::decode(file).text);
                     hugePaper = BankEditor::ImportPaper(4, read, QStringLiteral("大文件 %1").arg(++round)).paperId;
                 }));
    bench::print("paper_list_95k_ms", bench::timeIt(3, nullptr, [&] {
                     if (BankEditor::Questions(4, hugePaper).size() != 95000)
                         std::abort();
                 }));
    return 0;
}
