// Creating papers, the paper list of the save box, and storing ranges of grid
// rows as questions of the chosen paper.
#include "authoring/CollectDataFrm.h"

#include "authoring/CollectRules.h"
#include "bank/QuestionRules.h"
#include "text/StringHelper.h"
#include "widgets/StringGrid.h"
#include "widgets/Dialogs.h"
#include "bank/BankSchema.h"
#include "bank/BankTransaction.h"
#include "bank/Questions.h"
#include "bank/SqliteHelper.h"
#include "widgets/SqliteWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <algorithm>

using StringHelper::Trim;

namespace {
// Empty once its single quotes are gone and it is trimmed: nothing worth storing.
bool isBlank(QString text) {
    return Trim(text.remove(QLatin1Char('\''))).isEmpty();
}

// One line of a summary: the plain reason where there is one (locked, read-only,
// disk full), else the engine's own words without the statement around them.
QString rowReason(const ESqliteException& e) {
    const QString reason = BankErrors::Reason(e);
    if (reason != e.message())
        return reason;
    const QString marker = QStringLiteral("\": ");
    const qsizetype at = e.message().lastIndexOf(marker);
    return QStringLiteral("题库拒绝保存：") + (at >= 0 ? e.message().mid(at + marker.size()) : e.message());
}
} // namespace

void TFrmCollectData::btnCreatePaperClick() {
    const int i = cbKm->currentIndex();
    const Subject subject = Subject(i / 2 + 1);
    const bool isReal = i % 2 == 0;
    const int a = CollectRules::ToWholeNumber(edBegin->text());
    const int b = CollectRules::ToWholeNumber(edEnd->text());
    if (b < a)
        return;
    QStringList existing;
    try {
        // All papers of the range or none.
        BankTransaction t;
        for (long long n = a; n <= b; ++n) {
            const QString title = CollectRules::PaperTitle(int(n), cbKm->itemText(i));
            // A title already in the bank is not created a second time.
            if (Papers::create(t, subject, title, isReal) == 0)
                existing << title;
        }
        t.Commit();
    } catch (const ESqliteException& e) {
        Dialogs::MessageBoxWithDetails(QStringLiteral("创建试卷"),
                                       QStringLiteral("试卷没有创建：") + BankErrors::Reason(e), e.message(),
                                       Dialogs::Icon::Error);
        return;
    }
    if (existing.size() < b - a + 1)
        emit bankChanged();
    if (!existing.isEmpty())
        Dialogs::MessageBox(QStringLiteral("创建试卷"),
                            QStringLiteral("以下试卷已存在，没有重复创建（") + QString::number(existing.size()) +
                                QStringLiteral(" 份）：\r") + existing.join(QLatin1Char('\r')),
                            Dialogs::Icon::Information);
}

void TFrmCollectData::FillPaperList() {
    // The chosen paper stays chosen (by its id) when the list is read again after
    // a change to the bank.
    const QVariant chosen = cbPaper->currentData();
    const Subject subject = Subject(cbKmSave->currentIndex() + 1);
    FillComboBox(cbPaper, [subject] {
        QVector<ComboItem> items;
        for (const PaperRow& paper : Papers::list(subject))
            items.push_back({QString::number(paper.id), paper.title});
        return items;
    });
    if (!chosen.isValid())
        return;
    const int i = cbPaper->findData(chosen);
    if (i >= 0)
        cbPaper->setCurrentIndex(i);
}

void TFrmCollectData::cbKmSaveChange() {
    cbPaper->clear(); // another subject: its first paper is chosen, not one with the same id
    FillPaperList();
    const bool practice = cbKmSave->currentIndex() == 3;
    btnSingle->setText(practice ? QStringLiteral("单选 1-30") : QStringLiteral("单选 1-40"));
    btnMulti->setText(practice ? QStringLiteral("多选 31-60") : QStringLiteral("多选 41-70"));
    btnCase->setText(practice ? QStringLiteral("案例 61-85") : QStringLiteral("案例 71-90"));
}

void TFrmCollectData::btnSingleClick() {
    lblCaption->setText(QStringLiteral("单选保存:"));
    SaveRange(1);
}

void TFrmCollectData::btnMultiClick() {
    lblCaption->setText(QStringLiteral("多选保存:"));
    SaveRange(2);
}

void TFrmCollectData::btnCaseClick() {
    lblCaption->setText(QStringLiteral("案例保存:"));
    SaveRange(3);
}

QString TFrmCollectData::SaveCaseTopic(BankTransaction& t, const QString& subject, const QString& caseText,
                                       const QString& picName) {
    const Subject s = Subject(subject.toInt());
    if (!isBlank(caseText))
        Questions::insertCase(t, s, caseText, picName);
    return QString::number(Questions::lastCase(t, s));
}

void TFrmCollectData::SaveRange(int kind) {
    const QString s = QString::number(cbKmSave->currentIndex() + 1);
    QComboBox* beginBox = cbSingleBegin;
    QComboBox* endBox = cbSingleEnd;
    // The command's kind number 1..3 is the sheet order plus one.
    const QuestionKind questionKind = Vocabulary::kindAt(kind - 1);
    if (kind == 2) {
        beginBox = cbMultiBegin;
        endBox = cbMultiEnd;
    } else if (kind == 3) {
        beginBox = cbCaseBegin;
        endBox = cbCaseEnd;
    }
    const int begin = CollectRules::ToWholeNumber(Trim(beginBox->currentText()));
    const int end = CollectRules::ToWholeNumber(Trim(endBox->currentText()));
    if (end < begin)
        return;
    const int last = qMin(end, sg->RowCount() - 1);

    // Rows with problems are named before anything is stored. A picture name
    // outside the picture folder stops the command; for the rest the author decides.
    QStringList refused;
    QStringList warnings;
    for (int r = begin; r <= last; ++r) {
        const QString topic = sg->Cell(CollectRules::ColTopic, r);
        bool hasContent = false;
        for (int c = CollectRules::ColOpA; c <= CollectRules::ColAnswer; ++c)
            hasContent = hasContent || !Trim(sg->Cell(c, r)).isEmpty();
        if (isBlank(topic) && !hasContent) {
            // An empty row, or a case text alone: nothing to warn of, but a case
            // text is stored with its picture name.
            const auto picture = QuestionRules::pictureProblem(sg->Cell(CollectRules::ColPicName, r));
            if (kind == 3 && !isBlank(sg->Cell(CollectRules::ColCase, r)) && picture)
                refused << QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行：") + picture->text;
            continue;
        }
        QStringList cells;
        for (int c = 0; c < CollectRules::ColumnCount; ++c)
            cells << sg->Cell(c, r);
        if (isBlank(topic))
            cells[CollectRules::ColTopic].clear();
        // A case row belongs to the case text on it or the nearest above it; a
        // row with none joins the newest case already stored, whose material
        // the bank holds and the grid does not show.
        QString caseText;
        for (int above = r; above >= sg->FixedRows() && kind == 3 && caseText.isEmpty(); --above)
            if (!isBlank(sg->Cell(CollectRules::ColCase, above)))
                caseText = sg->Cell(CollectRules::ColCase, above);
        QVector<QuestionRules::Problem> found =
            QuestionRules::problems(CollectRules::RowDraft(QuestionKind(kind - 1), cells, caseText));
        if (kind == 3 && caseText.isEmpty())
            found.removeIf([](const QuestionRules::Problem& p) { return p.part == QuestionRules::Part::Case; });
        const bool refuse = std::any_of(found.cbegin(), found.cend(), CollectRules::RefusesSave);
        for (const QuestionRules::Problem& p : std::as_const(found))
            (refuse ? refused : warnings) << QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行：") + p.text;
    }
    const int shown = 15;
    auto listed = [&](const QStringList& lines) {
        QString text = lines.mid(0, shown).join(QLatin1Char('\r'));
        if (lines.size() > shown)
            text += QStringLiteral("\r……共 ") + QString::number(lines.size()) + QStringLiteral(" 处");
        return text;
    };
    if (!refused.isEmpty()) {
        Dialogs::MessageBox(lblCaption->text(),
                            QStringLiteral("以下行不能保存，本次没有保存任何一行：\r") + listed(refused),
                            Dialogs::Icon::Warning);
        return;
    }
    // The same range saved twice would store every question twice.
    const QString chosenPaper = cbPaper->currentData().toString();
    if (BankSchema::IsWholeNumber(chosenPaper)) {
        QStringList again;
        try {
            const QStringList stored =
                Questions::topicsOf(questionKind, Subject(s.toInt()), chosenPaper.toLongLong());
            const QSet<QString> known(stored.cbegin(), stored.cend());
            for (int r = begin; r <= last; ++r) {
                const QString topic = sg->Cell(CollectRules::ColTopic, r);
                if (!isBlank(topic) && known.contains(topic))
                    again << QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行：") +
                                 StringHelper::Trim(topic).left(30);
            }
        } catch (const ESqliteException& e) {
            Dialogs::MessageBoxWithDetails(lblCaption->text(),
                                           QStringLiteral("本次没有保存任何一行：") + BankErrors::Reason(e),
                                           e.message(), Dialogs::Icon::Error);
            return;
        }
        if (!again.isEmpty() &&
            !Dialogs::ConfirmYesNo(lblCaption->text(),
                                   QStringLiteral("所选试卷中已有以下 %1 行的题目：\r").arg(again.size()) +
                                       listed(again) +
                                       QStringLiteral("\r\r再保存一次会重复存入，仍要保存吗？")))
            return;
    }
    if (!warnings.isEmpty() &&
        !Dialogs::ConfirmYesNo(lblCaption->text(), QStringLiteral("以下行可能有误：\r") + listed(warnings) +
                                                        QStringLiteral("\r\r仍要保存吗？")))
        return;

    // The id the list was filled with, never read back from the text shown;
    // still only a whole number is taken for one.
    const QString paperId = cbPaper->currentData().toString();
    const bool paperOk = BankSchema::IsWholeNumber(paperId);
    int stored = 0;
    QStringList failed;
    QStringList details;
    try {
        // The rows of one command are stored all together; a row the bank
        // refuses is left out and named, the others are kept.
        BankTransaction t;
        QString topicId = QStringLiteral("0");
        for (int r = begin; r <= last; ++r) {
            const QString row = QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行：");
            if (kind == 3) {
                try {
                    topicId = SaveCaseTopic(t, s, sg->Cell(CollectRules::ColCase, r),
                                            sg->Cell(CollectRules::ColPicName, r));
                } catch (const ESqliteException& e) {
                    if (!t.isActive())
                        throw; // the bank undid the whole command
                    failed << row + QStringLiteral("案例没有保存，") + rowReason(e);
                    details << row + e.message();
                    continue;
                }
            }
            if (isBlank(sg->Cell(CollectRules::ColTopic, r)))
                continue;
            if (!paperOk) {
                failed << row + QStringLiteral("未选择试卷（试卷编号无效：\"") + paperId + QStringLiteral("\"）");
                continue;
            }
            NewQuestion question;
            question.paperId = paperId.toLongLong();
            question.topic = sg->Cell(CollectRules::ColTopic, r);
            for (int c = CollectRules::ColOpA; c <= CollectRules::ColOpE; ++c)
                question.options << sg->Cell(c, r);
            question.answer = QuestionRules::readAnswer(sg->Cell(CollectRules::ColAnswer, r));
            question.analysis = sg->Cell(CollectRules::ColAnalysis, r);
            question.topicId = topicId.toLongLong();
            question.picName = QStringLiteral(""); // the grid's picture belongs to the case text
            try {
                Questions::insert(t, questionKind, Subject(s.toInt()), question);
                ++stored;
            } catch (const ESqliteException& e) {
                if (!t.isActive())
                    throw;
                failed << row + rowReason(e);
                details << row + e.message();
            }
        }
        t.Commit();
    } catch (const ESqliteException& e) {
        Dialogs::MessageBoxWithDetails(lblCaption->text(),
                                       QStringLiteral("本次没有保存任何一行：") + BankErrors::Reason(e), e.message(),
                                       Dialogs::Icon::Error);
        return;
    }
    if (stored > 0) {
        lblSave->setText(QString::number(stored));
        emit bankChanged();
    }
    if (!failed.isEmpty())
        Dialogs::MessageBoxWithDetails(lblCaption->text(),
                                       QStringLiteral("已保存 ") + QString::number(stored) +
                                           QStringLiteral(" 行，以下 ") + QString::number(failed.size()) +
                                           QStringLiteral(" 行没有保存：\r") + failed.join(QLatin1Char('\r')),
                                       details.join(QLatin1Char('\r')), Dialogs::Icon::Warning);
}
