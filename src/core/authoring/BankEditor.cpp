#include "authoring/BankEditor.h"

#include "bank/BankTransaction.h"
#include "bank/QuestionRules.h"
#include "bank/SqliteHelper.h"
#include "text/StringHelper.h"
#include "bank/Questions.h"
#include "bank/Vocabulary.h"

#include <QSet>

namespace BankEditor {

namespace {

// Table names are built here from a checked subject, never taken from outside.
QString subjectNumber(int subject) {
    if (subject < 1 || subject > 4)
        throw Refused(QStringLiteral("科目编号无效：%1").arg(subject));
    return QString::number(subject);
}
QString paperTable(int subject) {
    return QStringLiteral("tb_Paper") + subjectNumber(subject);
}
QString caseTable(int subject) {
    return QStringLiteral("tb_CaseTopic") + subjectNumber(subject);
}
QString questionTable(int subject, int kind) {
    return Vocabulary::questionTable(Vocabulary::kindAt(kind - 1), Subject(subjectNumber(subject).toInt()));
}

int kindOfTable(int subject, const QString& table) {
    for (int k = PaperText::Single; k <= PaperText::Case; ++k)
        if (table == questionTable(subject, k))
            return k;
    throw Refused(QStringLiteral("“%1”不是本科目的题目表").arg(table));
}

qint64 count(BankTransaction& t, const QString& sql, const QVariantList& params) {
    auto r = t.Query(sql, params);
    return r->RowCount() ? r->FieldAsInteger(0) : 0;
}

void requirePaper(BankTransaction& t, int subject, qint64 paperId) {
    if (count(t, QStringLiteral("select count(*) from %1 where id = ?").arg(paperTable(subject)),
              {paperId}) == 0)
        throw Refused(QStringLiteral("这份试卷已不在题库中"));
}

QVariant scoreValue(const QString& score) {
    double v = 0;
    if (!StringHelper::TryStrToFloat(score, &v))
        return score;
    if (v == double(qint64(v)))
        return qint64(v);
    return v;
}

QStringList caseTopicIds(BankTransaction& t, int subject, qint64 paperId) {
    QStringList ids;
    auto r = t.Query(QStringLiteral("select distinct TopicID from %1 where PaperID = ?")
                         .arg(questionTable(subject, PaperText::Case)),
                     {paperId});
    for (; !r->Eof(); r->Next())
        ids << r->FieldAsString(0);
    return ids;
}

void deleteOrphanedCase(BankTransaction& t, int subject, const QVariant& topicId) {
    t.Exec(QStringLiteral("delete from %1 where ID = ? and not exists (select 1 from %2 where TopicID = ?)")
               .arg(caseTable(subject), questionTable(subject, PaperText::Case)),
           {topicId, topicId});
}

bool pictureNamedAnywhere(BankTransaction& t, const QString& name) {
    for (int s = 1; s <= 4; ++s)
        for (const QString& table :
             {questionTable(s, PaperText::Single), questionTable(s, PaperText::Multi), caseTable(s)})
            if (count(t, QStringLiteral("select count(*) from %1 where PicName = ?").arg(table), {name}) > 0)
                return true;
    return false;
}

QuestionDraft draftOf(const QuestionInfo& q, int kind) {
    QuestionDraft d;
    d.kind = QuestionKind(kind - 1); // the editor's kinds count from 1
    d.topic = q.topic;
    d.options = q.options;
    d.answer = q.answer;
    d.score = q.score;
    d.analysis = q.analysis;
    d.picture = kind == PaperText::Case ? q.casePicName : q.picName;
    d.caseText = q.caseArticle;
    return d;
}

// A question with a fault is refused with every problem it has; the doubts of
// one that is stored are returned for the author to see.
QStringList check(const QuestionDraft& d) {
    const QVector<QuestionRules::Problem> found = QuestionRules::problems(d);
    if (QuestionRules::hasFault(found))
        throw Refused(QuestionRules::texts(found).join(QLatin1Char('\n')));
    return QuestionRules::texts(found);
}

} // namespace

QVector<PaperInfo> Papers(int subject) {
    subjectNumber(subject); // refuses a number that is no subject
    QVector<PaperInfo> out;
    for (const PaperRow& p : ::Papers::list(Subject(subject)))
        out.push_back({p.id, p.title, p.real, p.shown});
    return out;
}

namespace {
// The questions of one kind table after another that meet the condition on q.
QVector<QuestionInfo> questionsWhere(int subject, const QString& condition, const QVariantList& values) {
    QVector<QuestionInfo> out;
    for (int kind = PaperText::Single; kind <= PaperText::Case; ++kind) {
        const QString table = questionTable(subject, kind);
        const QString sql =
            kind == PaperText::Case
                ? QStringLiteral(
                      "select q.id, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Score, Analysis, '', "
                      "TopicID, c.Article, c.PicName, (select count(*) from %1 o where o.TopicID = "
                      "q.TopicID) from %1 q left join %2 c on c.ID = q.TopicID where %3 order by "
                      "q.id")
                      .arg(table, caseTable(subject), condition)
                : QStringLiteral(
                      "select id, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Score, Analysis, PicName, "
                      "0, '', '', 0 from %1 q where %2 order by id")
                      .arg(table, condition);
        auto r = QueryTable(sql, values);
        for (; !r->Eof(); r->Next()) {
            QuestionInfo q;
            q.table = table;
            q.kind = kind;
            q.id = r->FieldAsString(0).toLongLong();
            q.topic = r->FieldAsString(1);
            for (int i = 0; i < 5; ++i)
                q.options[i] = r->FieldAsString(2 + i);
            q.answer = r->FieldAsString(7);
            q.score = r->FieldAsString(8);
            q.analysis = r->FieldAsString(9);
            q.picName = r->FieldAsString(10);
            q.topicId = r->FieldAsString(11).toLongLong();
            q.caseArticle = r->FieldAsString(12);
            q.casePicName = r->FieldAsString(13);
            q.caseItems = int(r->FieldAsString(14).toLongLong());
            out.push_back(q);
        }
    }
    return out;
}
} // namespace

QVector<QuestionInfo> Questions(int subject, qint64 paperId) {
    return questionsWhere(subject, QStringLiteral("q.PaperID = ?"), {paperId});
}

QVector<QuestionInfo> WrongQuestions(int subject) {
    // As wrong-bank practice loads them: marked wrong, and their paper still there.
    return questionsWhere(subject,
                          QStringLiteral("q.isWrong = 1 and q.PaperID in (select id from tb_Paper%1)").arg(subject),
                          {});
}

int QuestionCount(int subject, qint64 paperId) {
    int n = 0;
    for (int kind = PaperText::Single; kind <= PaperText::Case; ++kind) {
        auto r = QueryTable(
            QStringLiteral("select count(*) from %1 where PaperID = ?").arg(questionTable(subject, kind)),
            {paperId});
        n += int(r->FieldAsString(0).toLongLong());
    }
    return n;
}

void RenamePaper(int subject, qint64 paperId, const QString& title) {
    const QString t = title.trimmed();
    if (t.isEmpty())
        throw Refused(QStringLiteral("试卷名称不能为空"));
    if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        throw Refused(QStringLiteral("试卷名称只能有一行"));
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    if (count(tr,
              QStringLiteral("select count(*) from %1 where Title = ? and id <> ?").arg(paperTable(subject)),
              {t, paperId}) > 0)
        throw Refused(QStringLiteral("本科目已有名为“%1”的试卷").arg(t));
    tr.Exec(QStringLiteral("update %1 set Title = ? where id = ?").arg(paperTable(subject)), {t, paperId});
    tr.Commit();
}

namespace {
void setFlag(int subject, qint64 paperId, const char* column, bool on) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    tr.Exec(
        QStringLiteral("update %1 set %2 = ? where id = ?").arg(paperTable(subject), QLatin1String(column)),
        {on ? 1 : 0, paperId});
    tr.Commit();
}
} // namespace

void SetPaperShown(int subject, qint64 paperId, bool shown) {
    setFlag(subject, paperId, "isShow", shown);
}
void SetPaperReal(int subject, qint64 paperId, bool real) {
    setFlag(subject, paperId, "isReal", real);
}

int DeletePaper(int subject, qint64 paperId) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    const QStringList topics = caseTopicIds(tr, subject, paperId);
    int removed = 0;
    for (int kind = PaperText::Single; kind <= PaperText::Case; ++kind)
        removed += tr.Exec(
            QStringLiteral("delete from %1 where PaperID = ?").arg(questionTable(subject, kind)), {paperId});
    for (const QString& id : topics)
        deleteOrphanedCase(tr, subject, id.toLongLong());
    tr.Exec(QStringLiteral("delete from %1 where id = ?").arg(paperTable(subject)), {paperId});
    tr.Commit();
    return removed;
}

QStringList SaveQuestion(int subject, const QuestionInfo& q) {
    const int kind = kindOfTable(subject, q.table);
    const QStringList doubts = check(draftOf(q, kind));
    const QString answer = QuestionRules::readAnswer(q.answer);
    const QString score = QuestionRules::readScore(q.score);
    BankTransaction tr;
    QVariantList values{q.topic.trimmed()};
    for (int i = 0; i < 5; ++i)
        values << q.options.value(i).trimmed();
    values << answer << scoreValue(score) << q.analysis.trimmed();
    QString sql =
        QStringLiteral("update %1 set Topic = ?, OpA = ?, OpB = ?, OpC = ?, OpD = ?, OpE = ?, Answer = ?, "
                       "Score = ?, Analysis = ?")
            .arg(q.table);
    if (kind != PaperText::Case) {
        sql += QStringLiteral(", PicName = ?");
        values << q.picName.trimmed();
    }
    sql += QStringLiteral(" where id = ?");
    values << q.id;
    if (tr.Exec(sql, values) == 0)
        throw Refused(QStringLiteral("这道题已不在题库中"));
    if (kind == PaperText::Case) {
        const qint64 topicId =
            count(tr, QStringLiteral("select TopicID from %1 where id = ?").arg(q.table), {q.id});
        if (tr.Exec(
                QStringLiteral("update %1 set Article = ?, PicName = ? where ID = ?").arg(caseTable(subject)),
                {q.caseArticle.trimmed(), q.casePicName.trimmed(), topicId}) == 0)
            throw Refused(QStringLiteral("这道案例题的案例材料已不在题库中"));
    }
    tr.Commit();
    return doubts;
}

void DeleteQuestion(int subject, const QString& table, qint64 id) {
    const int kind = kindOfTable(subject, table);
    BankTransaction tr;
    const qint64 topicId =
        kind == PaperText::Case
            ? count(tr, QStringLiteral("select TopicID from %1 where id = ?").arg(table), {id})
            : 0;
    if (tr.Exec(QStringLiteral("delete from %1 where id = ?").arg(table), {id}) == 0)
        throw Refused(QStringLiteral("这道题已不在题库中"));
    if (kind == PaperText::Case)
        deleteOrphanedCase(tr, subject, topicId);
    tr.Commit();
}

QByteArray Picture(const QString& name) {
    auto r = QueryTable(
        QStringLiteral("select Pic from tb_Pic where PicName = ? and Pic is not null order by id limit 1"),
        {name});
    return r->RowCount() ? r->FieldAsBlob(0) : QByteArray();
}

void ReplacePicture(const QString& name, const QByteArray& jpeg) {
    if (name.trimmed().isEmpty())
        throw Refused(QStringLiteral("图片名称不能为空"));
    if (const auto problem = QuestionRules::pictureProblem(name))
        throw Refused(problem->text);
    // The question display decodes what is stored as a JPEG image.
    if (!jpeg.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        throw Refused(QStringLiteral("所选文件不是 JPEG 图片"));
    BankTransaction tr;
    if (tr.Exec(QStringLiteral("update tb_Pic set Pic = ? where PicName = ?"), {jpeg, name}) == 0)
        tr.Exec(QStringLiteral("insert into tb_Pic (PicName, Pic) values (?, ?)"), {name, jpeg});
    tr.Commit();
}

int RemovePaperPictures(int subject, qint64 paperId) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    QSet<QString> names;
    int cleared = 0;
    auto collect = [&](const QString& sql) {
        auto r = tr.Query(sql, {paperId});
        for (; !r->Eof(); r->Next())
            names.insert(r->FieldAsString(0));
    };
    for (int kind = PaperText::Single; kind <= PaperText::Multi; ++kind) {
        const QString table = questionTable(subject, kind);
        collect(QStringLiteral("select PicName from %1 where PaperID = ? and PicName <> ''").arg(table));
        cleared += tr.Exec(
            QStringLiteral("update %1 set PicName = '' where PaperID = ? and PicName <> ''").arg(table),
            {paperId});
    }
    const QString cases = QStringLiteral("ID in (select TopicID from %1 where PaperID = ?) and PicName <> ''")
                              .arg(questionTable(subject, PaperText::Case));
    collect(QStringLiteral("select PicName from %1 where %2").arg(caseTable(subject), cases));
    cleared += tr.Exec(QStringLiteral("update %1 set PicName = '' where %2").arg(caseTable(subject), cases),
                       {paperId});
    for (const QString& name : names)
        if (!pictureNamedAnywhere(tr, name))
            tr.Exec(QStringLiteral("delete from tb_Pic where PicName = ?"), {name});
    tr.Commit();
    return cleared;
}

PaperText::Paper LoadPaper(int subject, qint64 paperId) {
    auto r = QueryTable(QStringLiteral("select Title, isReal from %1 where id = ?").arg(paperTable(subject)),
                        {paperId});
    if (r->RowCount() == 0)
        throw Refused(QStringLiteral("这份试卷已不在题库中"));
    PaperText::Paper p;
    p.title = r->FieldAsString(0);
    p.isReal = r->FieldAsString(1) == QLatin1String("1");
    qint64 lastTopic = -1;
    for (const QuestionInfo& q : Questions(subject, paperId)) {
        PaperText::Question pq;
        pq.kind = q.kind;
        pq.topic = q.topic;
        pq.options = q.options;
        pq.answer = q.answer;
        pq.score = q.score;
        pq.analysis = q.analysis;
        pq.picName = q.picName;
        if (q.kind == PaperText::Case) {
            if (p.cases.isEmpty() || q.topicId != lastTopic)
                p.cases.push_back({q.caseArticle, q.casePicName});
            lastTopic = q.topicId;
            pq.caseIndex = int(p.cases.size()) - 1;
        }
        p.questions.push_back(pq);
    }
    return p;
}

ImportResult ImportPaper(int subject, const PaperText::Paper& paper, const QString& title) {
    const QString t = (title.trimmed().isEmpty() ? paper.title : title).trimmed();
    if (t.isEmpty())
        throw Refused(QStringLiteral("试卷名称不能为空"));
    if (paper.questions.isEmpty())
        throw Refused(QStringLiteral("没有可导入的题目"));
    for (const PaperText::Question& q : paper.questions) {
        if (q.kind == PaperText::Case && (q.caseIndex < 0 || q.caseIndex >= paper.cases.size()))
            throw Refused(QStringLiteral("案例小题没有案例材料"));
        check(PaperText::Draft(paper, q));
    }
    BankTransaction tr;
    if (count(tr, QStringLiteral("select count(*) from %1 where Title = ?").arg(paperTable(subject)), {t}) >
        0)
        throw Refused(QStringLiteral("本科目已有名为“%1”的试卷").arg(t));
    ImportResult result;
    tr.Exec(
        QStringLiteral("insert into %1 (Title, isReal, isShow) values (?, ?, 1)").arg(paperTable(subject)),
        {t, paper.isReal ? 1 : 0});
    result.paperId = tr.LastInsertId();
    QVector<qint64> caseIds;
    for (const PaperText::CaseMaterial& c : paper.cases) {
        tr.Exec(QStringLiteral("insert into %1 (Article, PicName) values (?, ?)").arg(caseTable(subject)),
                {c.article.trimmed(), c.picName.trimmed()});
        caseIds << tr.LastInsertId();
    }
    QSet<QString> pictures;
    for (const PaperText::CaseMaterial& c : paper.cases)
        if (!c.picName.trimmed().isEmpty())
            pictures.insert(c.picName.trimmed());
    for (const PaperText::Question& q : paper.questions) {
        const QString table = questionTable(subject, q.kind);
        const QString answer = QuestionRules::readAnswer(q.answer);
        const QString score = QuestionRules::readScore(q.score);
        QVariantList values{result.paperId, q.topic.trimmed()};
        for (int i = 0; i < 5; ++i)
            values << q.options.value(i).trimmed();
        values << answer << q.analysis.trimmed() << table
               << (q.kind == PaperText::Case ? caseIds.at(q.caseIndex) : qint64(0)) << scoreValue(score)
               << (q.kind == PaperText::Case ? QString() : q.picName.trimmed());
        tr.Exec(QStringLiteral(
                    "insert into %1 (PaperID, Topic, OpA, OpB, OpC, OpD, OpE, Answer, Analysis, tbName, "
                    "TopicID, isWrong, WrongTimes, Score, PicName) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)")
                    .arg(table),
                values);
        if (q.kind != PaperText::Case && !q.picName.trimmed().isEmpty())
            pictures.insert(q.picName.trimmed());
    }
    for (const QString& name : pictures)
        if (count(tr, QStringLiteral("select count(*) from tb_Pic where PicName = ? and Pic is not null"),
                  {name}) == 0)
            result.picturesMissing << name;
    result.picturesMissing.sort();
    tr.Commit();
    result.questions = int(paper.questions.size());
    result.cases = int(paper.cases.size());
    return result;
}

QString Summary(const PaperText::Paper& paper) {
    int n[4] = {0, 0, 0, 0};
    for (const PaperText::Question& q : paper.questions)
        ++n[q.kind];
    return QStringLiteral(
               "试卷：%1（%2）\n单项选择题 %3 道，多项选择题 %4 道，案例分析题 %5 道（案例材料 %6 段）")
        .arg(paper.title, paper.isReal ? QStringLiteral("真题") : QStringLiteral("模拟"), QString::number(n[1]),
             QString::number(n[2]), QString::number(n[3]), QString::number(paper.cases.size())) +
           (paper.warnings.isEmpty() ? QString()
                                     : QStringLiteral("\n\n以下各处可能有误，将照原样导入：\n") +
                                           paper.warnings.join(QLatin1Char('\n')));
}

} // namespace BankEditor
