// Creating papers, the paper list of the save box, and storing ranges of grid
// rows as questions of the chosen paper.
#include "authoring/CollectDataFrm.h"

#include "authoring/CollectRules.h"
#include "text/StringHelper.h"
#include "widgets/StringGrid.h"
#include "widgets/Dialogs.h"
#include "bank/BankSchema.h"
#include "bank/BankTransaction.h"
#include "bank/SqliteHelper.h"
#include "widgets/SqliteWidgets.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    const QString table = QStringLiteral("tb_Paper") + QString::number(i / 2 + 1);
    const int isReal = i % 2 == 0 ? 1 : 0;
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
            // Papers are loaded by title, so a title already in the table is not
            // created a second time (the two would be practised as one paper).
            if (t.Query(QStringLiteral("select 1 from ") + table + QStringLiteral(" where Title = ?"), {title})
                    ->RowCount() > 0) {
                existing << title;
                continue;
            }
            t.Exec(QStringLiteral(" insert into ") + table + QStringLiteral("( Title, isReal, isShow ) values (?, ?, 1)"),
                   {title, isReal});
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
    // The chosen paper stays chosen (by its id, the text before the dot) when the
    // list is read again after a change to the bank.
    const QString chosen = cbPaper->currentText().section(QLatin1Char('.'), 0, 0);
    const QString s = QString::number(cbKmSave->currentIndex() + 1);
    FillComboBox(cbPaper,
                 StringHelper::JoinLines({QStringLiteral(" select id, Title "),
                            QStringLiteral(" from tb_Paper") + s + QLatin1Char(' '),
                            QStringLiteral(" order by isReal desc ")}),
                 QStringLiteral("id"), QStringLiteral("Title"));
    if (chosen.isEmpty())
        return;
    for (int i = 0; i < cbPaper->count(); ++i)
        if (cbPaper->itemText(i).section(QLatin1Char('.'), 0, 0) == chosen)
            cbPaper->setCurrentIndex(i);
}

void TFrmCollectData::cbKmSaveChange() {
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
    if (!isBlank(caseText))
        t.Exec(QStringLiteral(" insert into tb_CaseTopic") + subject + QStringLiteral(" ( Article, PicName ) values( ?, ? )"),
               {caseText, picName});
    auto max = t.Query(QStringLiteral("select max(ID) from tb_CaseTopic") + subject);
    return QString::number(max->FieldIsNull(0) ? 0 : max->FieldAsInteger(0));
}

void TFrmCollectData::SaveRange(int kind) {
    const QString s = QString::number(cbKmSave->currentIndex() + 1);
    QComboBox* beginBox = cbSingleBegin;
    QComboBox* endBox = cbSingleEnd;
    QString table = QStringLiteral("tb_Single") + s;
    int score = 1;
    if (kind == 2) {
        beginBox = cbMultiBegin;
        endBox = cbMultiEnd;
        table = QStringLiteral("tb_Multi") + s;
        score = 2;
    } else if (kind == 3) {
        beginBox = cbCaseBegin;
        endBox = cbCaseEnd;
        table = QStringLiteral("tb_CaseItem") + s;
        score = 2;
    }
    const int begin = CollectRules::ToWholeNumber(Trim(beginBox->currentText()));
    const int end = CollectRules::ToWholeNumber(Trim(endBox->currentText()));
    if (end < begin)
        return;
    const int last = qMin(end, sg->RowCount() - 1);

    // Rows that look wrong are named before anything is stored; the author decides.
    QStringList warnings;
    for (int r = begin; r <= last; ++r) {
        const QString topic = sg->Cell(CollectRules::ColTopic, r);
        bool hasContent = false;
        for (int c = CollectRules::ColOpA; c <= CollectRules::ColAnswer; ++c)
            hasContent = hasContent || !Trim(sg->Cell(c, r)).isEmpty();
        if (isBlank(topic) && !hasContent)
            continue; // an empty row, or a case text alone: nothing to warn of
        for (const QString& w : CollectRules::RowWarnings(kind, isBlank(topic) ? QString() : topic,
                                                          sg->Cell(CollectRules::ColOpE, r),
                                                          sg->Cell(CollectRules::ColAnswer, r)))
            warnings << QStringLiteral("第 ") + QString::number(r) + QStringLiteral(" 行：") + w;
    }
    if (!warnings.isEmpty()) {
        const int shown = 15;
        QString text = QStringLiteral("以下行可能有误：\r") + warnings.mid(0, shown).join(QLatin1Char('\r'));
        if (warnings.size() > shown)
            text += QStringLiteral("\r……共 ") + QString::number(warnings.size()) + QStringLiteral(" 处");
        text += QStringLiteral("\r\r仍要保存吗？");
        if (!Dialogs::ConfirmYesNo(lblCaption->text(), text))
            return;
    }

    const QString paperId = TextBefore(cbPaper->currentText(), 0, QStringLiteral("."));
    // The id comes from the text of the list; only a whole number is an id.
    const bool paperOk = BankSchema::IsWholeNumber(paperId);
    const QString insert = QStringLiteral(" insert into ") + table +
                           QStringLiteral(" ( PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Analysis, tbName,"
                                          " TopicID, isWrong, WrongTimes, Score )"
                                          " values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ? )");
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
                    if (sqlite3_get_autocommit(t.db()))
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
            QVariantList values{paperId.toLongLong()};
            for (int c = CollectRules::ColTopic; c <= CollectRules::ColAnalysis; ++c)
                values << sg->Cell(c, r);
            values << table << topicId.toLongLong() << score;
            try {
                t.Exec(insert, values);
                ++stored;
            } catch (const ESqliteException& e) {
                if (sqlite3_get_autocommit(t.db()))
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
