// Creating papers, the paper list of the save box, and storing ranges of grid
// rows as questions of the chosen paper.
#include "CollectDataFrm.h"

#include "CollectRules.h"
#include "common/StringHelper.h"
#include "platform/StringGrid.h"
#include "storage/BankSchema.h"
#include "storage/SqliteHelper.h"
#include "storage/SqliteWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using StringHelper::QuotedStr;
using StringHelper::Trim;

namespace {
// Empty once its single quotes are gone and it is trimmed: nothing worth storing.
bool isBlank(QString text) {
    // Text arrives by value, so removing the quotes changes only the copy; a value wrapped in
    // single quotes with nothing inside also counts as blank.
    return Trim(text.remove(QLatin1Char('\''))).isEmpty();
}
} // namespace

// The subject box alternates: index i maps to table tb_Paper(i/2+1), with real papers on even
// indices, so index 3 gives tb_Paper2 with isReal 0. Begin or end text that is not a whole number
// throws from ToWholeNumber, and an end below the begin creates nothing.
void TFrmCollectData::btnCreatePaperClick() {
    const int i = cbKm->currentIndex();
    const QString table = QStringLiteral("tb_Paper") + QString::number(i / 2 + 1);
    const QString isReal = i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
    const int a = CollectRules::ToWholeNumber(edBegin->text());
    const int b = CollectRules::ToWholeNumber(edEnd->text());
    if (b < a)
        return;
    // A long long counter cannot overflow when the end is INT_MAX.
    for (long long n = a; n <= b; ++n) {
        // Lets the window handle its events between statements while a long range is created.
        QCoreApplication::processEvents();
        // Number 5 with item text T gives the title 005T, quoted for the statement.
        const QString title = QuotedStr(CollectRules::PaperTitle(int(n), cbKm->itemText(i)));
        // Papers are loaded by title, so a title already in the table is not
        // created a second time (the two would be practised as one paper).
        ExecSql(StringHelper::JoinLines(
            {QStringLiteral(" insert into ") + table + QStringLiteral("( Title, isReal, isShow )"),
             QStringLiteral(" select ") + title + QLatin1Char(',') + isReal + QStringLiteral(", 1 "),
             QStringLiteral(" where not exists ( select 1 from ") + table +
                 QStringLiteral(" where Title = ") + title + QStringLiteral(" )")}));
    }
}

void TFrmCollectData::FillPaperList() {
    // The save box's index picks table tb_PaperN, where N is one above the index; real papers are
    // listed first.
    const QString s = QString::number(cbKmSave->currentIndex() + 1);
    FillComboBox(cbPaper,
                 StringHelper::JoinLines({QStringLiteral(" select id, Title "),
                            QStringLiteral(" from tb_Paper") + s + QLatin1Char(' '),
                            QStringLiteral(" order by isReal desc ")}),
                 QStringLiteral("id"), QStringLiteral("Title"));
}

void TFrmCollectData::cbKmSaveChange() {
    FillPaperList();
    // Only the button captions change for the fourth subject; the rows saved still come from the
    // begin and end boxes.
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

// Stores the case text only when it is not blank, but always returns the highest case ID. Rows
// left blank after a case's first row therefore link to the case text saved most recently.
QString TFrmCollectData::SaveCaseTopic(const QString& subject, const QString& quotedCase,
                                       const QString& quotedPicName) {
    if (!isBlank(quotedCase))
        ExecSql(StringHelper::JoinLines({QStringLiteral(" insert into tb_CaseTopic") + subject,
                           QStringLiteral(" ( Article, PicName ) "),
                           QStringLiteral(" values( ") + quotedCase + QLatin1Char(',') + quotedPicName +
                               QLatin1Char(')')}));
    return QString::number(SelectMax(QStringLiteral("ID"), QStringLiteral("tb_CaseTopic") + subject));
}

// Kind 2 selects the multiple-choice boxes and table, kind 3 the case ones, and any other value
// the single-choice ones. The score is 1 for single choice and 2 otherwise. Rows from begin to end
// inclusive are tried, stopping at the grid's last row.
void TFrmCollectData::SaveRange(int kind) {
    const QString s = QString::number(cbKmSave->currentIndex() + 1);
    QComboBox* beginBox = cbSingleBegin;
    QComboBox* endBox = cbSingleEnd;
    QString table = QStringLiteral("tb_Single") + s;
    QString score = QStringLiteral("1");
    if (kind == 2) {
        beginBox = cbMultiBegin;
        endBox = cbMultiEnd;
        table = QStringLiteral("tb_Multi") + s;
        score = QStringLiteral("2");
    } else if (kind == 3) {
        beginBox = cbCaseBegin;
        endBox = cbCaseEnd;
        table = QStringLiteral("tb_CaseItem") + s;
        score = QStringLiteral("2");
    }
    const int begin = CollectRules::ToWholeNumber(Trim(beginBox->currentText()));
    const int end = CollectRules::ToWholeNumber(Trim(endBox->currentText()));
    if (end < begin)
        return;

    int count = 0;
    for (int r = begin; r <= end; ++r) {
        QCoreApplication::processEvents();
        if (r > sg->RowCount() - 1)
            break;
        // Read for each row from the current paper list entry, as the text TextBefore returns
        // before the '.'.
        const QString paperId = TextBefore(cbPaper->currentText(), 0, QStringLiteral("."));
        QString q[CollectRules::ColumnCount];
        for (int c = CollectRules::ColCase; c <= CollectRules::ColPicName; ++c)
            q[c] = QuotedStr(sg->Cell(c, r));
        QString topicId = QStringLiteral("0");
        // For a case question, the case text is written and its id taken before this row's own
        // insert, so TopicID can point at it.
        if (kind == 3)
            topicId = SaveCaseTopic(s, q[CollectRules::ColCase], q[CollectRules::ColPicName]);
        const QString sql = StringHelper::JoinLines({
            QStringLiteral(" insert into ") + table,
            QStringLiteral(" ( PaperID, Topic, "),
            QStringLiteral(" OpA, OpB, OpC, OpD, OpE,  "),
            QStringLiteral(" Answer, Analysis, tbName, "),
            QStringLiteral(" TopicID, isWrong, WrongTimes, Score ) "),
            QStringLiteral(" values(") + paperId + QStringLiteral(", ") + q[CollectRules::ColTopic] +
                QLatin1Char(','),
            q[CollectRules::ColOpA] + QLatin1Char(',') + q[CollectRules::ColOpB] + QLatin1Char(',') +
                q[CollectRules::ColOpC] + QLatin1Char(',') + q[CollectRules::ColOpD] + QLatin1Char(',') +
                q[CollectRules::ColOpE] + QLatin1Char(','),
            q[CollectRules::ColAnswer] + QLatin1Char(',') + q[CollectRules::ColAnalysis] + QLatin1Char(',') +
                QuotedStr(table) + QLatin1Char(','),
            topicId + QLatin1Char(',') + QStringLiteral("0") + QLatin1Char(',') + QStringLiteral("0") +
                QLatin1Char(',') + score + QLatin1Char(')'),
        });
        // Rows whose topic is blank are skipped and not counted.
        if (isBlank(sg->Cell(CollectRules::ColTopic, r)))
            continue;
        // The id comes from the text of the list; only a whole number may stand
        // unquoted in the statement.
        if (!BankSchema::IsWholeNumber(paperId)) {
            SqliteHelper::ReportError(QStringLiteral("Error executing SQL statement.\r试卷编号无效：\"") +
                                      paperId + QStringLiteral("\"，请先选择试卷。"));
            continue;
        }
        // Only statements that succeed are counted; lblSave shows the running total.
        if (ExecSql(sql)) {
            ++count;
            lblSave->setText(QString::number(count));
        }
    }
}
