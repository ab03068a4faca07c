/*
 * Carries out the author's reads and changes of one subject's bank, turning each broken rule into
 * a Refused with a message for the author. Subject numbers and table names are checked first. Each
 * change then opens a BankTransaction, confirms the paper or row still exists, writes through the
 * bank modules and commits last, so a Refused thrown midway leaves the transaction uncommitted.
 * LoadPaper turns a stored paper into PaperText form. ImportPaper checks a whole PaperText paper
 * and its pictures before writing any of it. Summary describes a paper before import.
 */
#include "authoring/BankEditor.h"

#include "bank/BankTransaction.h"
#include "bank/QuestionRules.h"
#include "bank/PaperRows.h"
#include "bank/QuestionEdits.h"
#include "text/StringHelper.h"
#include "bank/Questions.h"
#include "bank/Vocabulary.h"

#include <QSet>

namespace BankEditor {

namespace {

// A number that is no subject is refused before any statement is built.
Subject subjectOf(int subject) {
    // Only 1 to 4 become a Subject; callers use it both for the value and to refuse a bad number
    // early.
    if (subject < 1 || subject > 4)
        throw Refused(QStringLiteral("科目编号无效：%1").arg(subject));
    return Subject(subject);
}
// Compares the name with each kind's table for this subject, so a table of another subject, or any
// other name, is refused.
QuestionKind kindOfTable(int subject, const QString& table) {
    for (QuestionKind k : Vocabulary::kinds())
        if (table == Vocabulary::questionTable(k, subjectOf(subject)))
            return k;
    throw Refused(QStringLiteral("“%1”不是本科目的题目表").arg(table));
}

void requirePaper(BankTransaction& t, int subject, qint64 paperId) {
    if (!QuestionEdits::paperExists(t, subjectOf(subject), paperId))
        throw Refused(QStringLiteral("这份试卷已不在题库中"));
}

// Keeps a whole number as an integer and a fraction as a double, and passes through unchanged text
// that is not a number: "2" gives 2, "1.5" gives 1.5, and "abc" stays "abc".
QVariant scoreValue(const QString& score) {
    double v = 0;
    if (!StringHelper::TryStrToFloat(score, &v))
        return score;
    if (v == double(qint64(v)))
        return qint64(v);
    return v;
}

QuestionDraft draftOf(const QuestionInfo& q, QuestionKind kind) {
    QuestionDraft d;
    d.kind = kind;
    d.topic = q.topic;
    d.options = q.options;
    d.answer = q.answer;
    d.score = q.score;
    d.analysis = q.analysis;
    // A case question is checked against its case text's picture, and every other kind against its
    // own.
    d.picture = kind == QuestionKind::Case ? q.casePicName : q.picName;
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
    subjectOf(subject); // refuses a number that is no subject
    QVector<PaperInfo> out;
    // Fields go over by position, real to isReal and shown to isShow, in the order Papers::list
    // returns.
    for (const PaperRow& p : ::Papers::list(Subject(subject)))
        out.push_back({p.id, p.title, p.real, p.shown});
    return out;
}


QVector<QuestionInfo> Questions(int subject, qint64 paperId) {
    return QuestionEdits::ofPaper(subjectOf(subject), paperId);
}

QVector<QuestionInfo> WrongQuestions(int subject) {
    // As wrong-bank practice loads them: marked wrong, and their paper still there.
    return QuestionEdits::wrong(subjectOf(subject));
}

int QuestionCount(int subject, qint64 paperId) {
    int n = 0;
    // Adds up the rows of every kind that belong to the paper.
    for (QuestionKind kind : Vocabulary::kinds())
        n += PaperRows::questionCount(subjectOf(subject), kind, paperId);
    return n;
}

void RenamePaper(int subject, qint64 paperId, const QString& title) {
    const QString t = title.trimmed();
    if (t.isEmpty())
        throw Refused(QStringLiteral("试卷名称不能为空"));
    // Line breaks are checked after trimming, so only breaks inside the title refuse it.
    if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        throw Refused(QStringLiteral("试卷名称只能有一行"));
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    // The clash check runs in the same transaction as the rename.
    if (QuestionEdits::titleTaken(tr, subjectOf(subject), t, paperId))
        throw Refused(QStringLiteral("本科目已有名为“%1”的试卷").arg(t));
    QuestionEdits::renamePaper(tr, subjectOf(subject), paperId, t);
    tr.Commit();
}

void SetPaperShown(int subject, qint64 paperId, bool shown) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    QuestionEdits::setPaperShown(tr, subjectOf(subject), paperId, shown);
    tr.Commit();
}
void SetPaperReal(int subject, qint64 paperId, bool real) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    QuestionEdits::setPaperReal(tr, subjectOf(subject), paperId, real);
    tr.Commit();
}

int DeletePaper(int subject, qint64 paperId) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    // The count comes from deletePaper and is returned only after the commit.
    const int removed = QuestionEdits::deletePaper(tr, subjectOf(subject), paperId);
    tr.Commit();
    return removed;
}

QStringList SaveQuestion(int subject, const QuestionInfo& q) {
    const QuestionKind kind = kindOfTable(subject, q.table);
    // The rules see the fields as typed; only after they pass are the answer and score normalised
    // and the texts trimmed.
    const QStringList doubts = check(draftOf(q, kind));
    const QString answer = QuestionRules::readAnswer(q.answer);
    const QString score = QuestionRules::readScore(q.score);
    QuestionEdit edit;
    edit.topic = q.topic.trimmed();
    // There are always five options; a missing one is stored as an empty string.
    for (int i = 0; i < 5; ++i)
        edit.options << q.options.value(i).trimmed();
    edit.answer = answer;
    edit.score = scoreValue(score);
    edit.analysis = q.analysis.trimmed();
    // A case question's picture lives on its case text, so its own picName is left unset.
    if (kind != QuestionKind::Case)
        edit.picName = q.picName.trimmed();
    BankTransaction tr;
    // Zero rows updated means the id is gone, and the transaction is left uncommitted.
    if (QuestionEdits::updateQuestion(tr, q.table, q.id, edit) == 0)
        throw Refused(QStringLiteral("这道题已不在题库中"));
    if (kind == QuestionKind::Case) {
        // The case text is found through the question row and is shared by every question of the
        // case, so this edit shows on all of them.
        const qint64 caseId = QuestionEdits::caseOf(tr, q.table, q.id);
        if (QuestionEdits::updateCase(tr, subjectOf(subject), caseId, q.caseArticle.trimmed(),
                                      q.casePicName.trimmed()) == 0)
            throw Refused(QStringLiteral("这道案例题的案例材料已不在题库中"));
    }
    tr.Commit();
    return doubts;
}

void DeleteQuestion(int subject, const QString& table, qint64 id) {
    kindOfTable(subject, table); // refuses a table of another subject or none
    BankTransaction tr;
    if (QuestionEdits::deleteQuestion(tr, subjectOf(subject), table, id) == 0)
        throw Refused(QStringLiteral("这道题已不在题库中"));
    tr.Commit();
}

QByteArray Picture(const QString& name) {
    return Pictures::image(name);
}

void ReplacePicture(const QString& name, const QByteArray& jpeg) {
    if (name.trimmed().isEmpty())
        throw Refused(QStringLiteral("图片名称不能为空"));
    // The name is checked in order: blank first, then the question rules' picture problems, then
    // the bytes.
    if (const auto problem = QuestionRules::pictureProblem(name))
        throw Refused(problem->text);
    // The question display decodes what is stored as a JPEG image.
    if (!jpeg.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        throw Refused(QStringLiteral("所选文件不是 JPEG 图片"));
    BankTransaction tr;
    Pictures::replace(tr, name, jpeg);
    tr.Commit();
}

int RemovePaperPictures(int subject, qint64 paperId) {
    BankTransaction tr;
    requirePaper(tr, subject, paperId);
    const int cleared = QuestionEdits::removePaperPictures(tr, subjectOf(subject), paperId);
    tr.Commit();
    return cleared;
}

PaperText::Paper LoadPaper(int subject, qint64 paperId) {
    const std::optional<PaperRow> row = QuestionEdits::paper(subjectOf(subject), paperId);
    if (!row)
        throw Refused(QStringLiteral("这份试卷已不在题库中"));
    PaperText::Paper p;
    p.title = row->title;
    p.isReal = row->real;
    // Case questions that follow each other with the same topicId share one case material.
    // lastTopic changes only on case questions, so other kinds between them do not split a case.
    // Topic ids 7, 7, 9 give two materials and caseIndex 0, 0, 1; a 7 again after the 9 adds a
    // third.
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
        if (q.kind == QuestionKind::Case) {
            if (p.cases.isEmpty() || q.topicId != lastTopic)
                p.cases.push_back({q.caseArticle, q.casePicName});
            lastTopic = q.topicId;
            pq.caseIndex = int(p.cases.size()) - 1;
        }
        p.questions.push_back(pq);
    }
    return p;
}

namespace {
// name, or name with "-2", "-3" … before its extension, whichever the bank
// holds no picture under yet.
QString freePictureName(BankTransaction& tr, const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot), ext = dot < 0 ? QString() : name.mid(dot);
    QString candidate = name;
    // With a.jpg and a-2.jpg already stored, a.jpg becomes a-3.jpg; a name without a dot gets the
    // number at its end.
    for (int n = 2; Pictures::hasImage(tr, candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + ext;
    return candidate;
}
} // namespace

ImportResult ImportPaper(int subject, const PaperText::Paper& original, const QString& title,
                         const QVector<DocxText::Placed>& embedded, const ImportProgress::Report& report) {
    PaperText::Paper paper = original;
    // Each question is checked, then each case text and question is written.
    const qint64 questionCount = paper.questions.size();
    // Ten questions and two case texts give 22 steps: ten checks, two case rows and ten question
    // rows.
    ImportProgress::Ticker ticker(report, 2 * questionCount + paper.cases.size());
    qint64 done = 0;
    // A blank title argument falls back to the paper's own title; either one is trimmed.
    const QString t = (title.trimmed().isEmpty() ? paper.title : title).trimmed();
    if (t.isEmpty())
        throw Refused(QStringLiteral("试卷名称不能为空"));
    if (paper.questions.isEmpty())
        throw Refused(QStringLiteral("没有可导入的题目"));
    for (const PaperText::Question& q : paper.questions) {
        // A case question must point into paper.cases; caseIds below is filled in the same order,
        // so caseIndex later picks its id.
        if (q.kind == QuestionKind::Case && (q.caseIndex < 0 || q.caseIndex >= paper.cases.size()))
            throw Refused(QStringLiteral("案例小题没有案例材料"));
        check(PaperText::Draft(paper, q));
        ticker.at(++done);
    }
    // Every picture is vetted before the transaction opens, so a bad one refuses the import before
    // anything is written.
    for (const DocxText::Placed& pic : embedded) {
        if (const auto problem = QuestionRules::pictureProblem(pic.name))
            throw Refused(problem->text);
        // The question display decodes what is stored as a JPEG image.
        if (!pic.jpeg.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
            throw Refused(QStringLiteral("图片“%1”不是 JPEG 图片").arg(pic.name));
    }
    const Subject target = subjectOf(subject);
    BankTransaction tr;
    ImportResult result;
    for (const DocxText::Placed& pic : embedded) {
        const QString name = freePictureName(tr, pic.name);
        if (name != pic.name) {
            // References are compared after trimming, and each one naming the taken picture is
            // moved to the free name.
            for (PaperText::Question& q : paper.questions)
                if (q.picName.trimmed() == pic.name)
                    q.picName = name;
            for (PaperText::CaseMaterial& c : paper.cases)
                if (c.picName.trimmed() == pic.name)
                    c.picName = name;
        }
        Pictures::replace(tr, name, pic.jpeg);
        ++result.picturesStored;
    }
    // The title is checked inside the transaction, so no paper of that title can come in between.
    result.paperId = ::Papers::create(tr, target, t, paper.isReal);
    // A zero id is refused as a title already in use.
    if (result.paperId == 0)
        throw Refused(QStringLiteral("本科目已有名为“%1”的试卷").arg(t));
    QVector<qint64> caseIds;
    caseIds.reserve(paper.cases.size());
    for (const PaperText::CaseMaterial& c : paper.cases) {
        caseIds << ::Questions::insertCase(tr, target, c.article.trimmed(), c.picName.trimmed());
        ticker.at(++done);
    }
    // Collects every picture the paper names, from case texts and other questions, to report the
    // ones the bank still lacks after the embedded pictures are stored.
    QSet<QString> pictures;
    for (const PaperText::CaseMaterial& c : paper.cases)
        if (!c.picName.trimmed().isEmpty())
            pictures.insert(c.picName.trimmed());
    for (const PaperText::Question& q : paper.questions) {
        QuestionValues v;
        v.paperId = result.paperId;
        v.topic = q.topic.trimmed();
        for (int i = 0; i < 5; ++i)
            v.options << q.options.value(i).trimmed();
        v.answer = QuestionRules::readAnswer(q.answer);
        v.analysis = q.analysis.trimmed();
        v.topicId = q.kind == QuestionKind::Case ? caseIds.at(q.caseIndex) : qint64(0);
        v.score = scoreValue(QuestionRules::readScore(q.score));
        // Case questions store no picture of their own; theirs is on the case row.
        v.picName = q.kind == QuestionKind::Case ? QString() : q.picName.trimmed();
        ::Questions::insert(tr, q.kind, target, v);
        if (q.kind != QuestionKind::Case && !q.picName.trimmed().isEmpty())
            pictures.insert(q.picName.trimmed());
        ticker.at(++done);
    }
    for (const QString& name : pictures)
        if (!Pictures::hasImage(tr, name))
            result.picturesMissing << name;
    result.picturesMissing.sort();
    // The last word on stopping comes before the commit: stopped, nothing is kept.
    ticker.finish();
    tr.Commit();
    // The counts are filled in only after the commit.
    result.questions = int(paper.questions.size());
    result.cases = int(paper.cases.size());
    return result;
}

QString Summary(const PaperText::Paper& paper) {
    // A box of tens of thousands of lines cannot be read and takes minutes to lay
    // out: the first ones are named, the rest counted.
    constexpr int kNamed = 100;
    // With 250 warnings, the first 100 are listed and a final line counts the other 150.
    QString warnings = paper.warnings.mid(0, kNamed).join(QLatin1Char('\n'));
    if (paper.warnings.size() > kNamed)
        warnings += QStringLiteral("\n……另有 %1 处").arg(paper.warnings.size() - kNamed);
    int n[4] = {0, 0, 0, 0}; // by kind, from 1
    // The text reads n[1], n[2] and n[3] as the single, multiple and case counts, so each kind's
    // value plus one must land there.
    for (const PaperText::Question& q : paper.questions)
        ++n[int(q.kind) + 1];
    return QStringLiteral(
               "试卷：%1（%2）\n单项选择题 %3 道，多项选择题 %4 道，案例分析题 %5 道（案例材料 %6 段）")
        .arg(paper.title, paper.isReal ? QStringLiteral("真题") : QStringLiteral("模拟"), QString::number(n[1]),
             QString::number(n[2]), QString::number(n[3]), QString::number(paper.cases.size())) +
           (paper.warnings.isEmpty() ? QString()
                                     : QStringLiteral("\n\n以下各处可能有误，将照原样导入：\n") + warnings);
}

} // namespace BankEditor
