#include "authoring/PaperPdf.h"

#include "bank/Notes.h"

#include "bank/Vocabulary.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include <stdexcept>

namespace {
QString esc(const QString& s) {
    // Line breaks of the bank text stay line breaks.
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Laying out and painting one text block costs time in proportion to the whole
// block on every page it spans; a text longer than this is cut into blocks.
constexpr int kBlock = 4000;

// The pieces of a long text, each at most kBlock characters, cut after a line
// break or a sentence's end where there is one in the second half of a piece.
QStringList pieces(const QString& text) {
    QStringList out;
    int at = 0;
    while (text.size() - at > kBlock) {
        int cut = -1;
        for (int i = at + kBlock; i > at + kBlock / 2 && cut < 0; --i) {
            const QChar c = text.at(i - 1);
            if (c == QLatin1Char('\n') || QStringLiteral("。；！？").contains(c))
                cut = i;
        }
        if (cut < 0)
            cut = text.at(at + kBlock - 1).isHighSurrogate() ? at + kBlock - 1 : at + kBlock;
        QString piece = text.mid(at, cut - at);
        if (piece.endsWith(QLatin1Char('\n')))
            piece.chop(1); // the break between blocks is that line break
        out << piece;
        at = cut;
    }
    out << text.mid(at);
    return out;
}

// A paragraph "<p style>lead text</p>" of bank text; a long text becomes several
// blocks with no space between them, so it reads as one paragraph.
QString paragraph(const QString& style, const QString& lead, const QString& text) {
    const QStringList parts = pieces(text);
    if (parts.size() == 1)
        return QStringLiteral("<p%1>%2%3</p>")
            .arg(style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style), lead, esc(text));
    QString h;
    for (int i = 0; i < parts.size(); ++i) {
        QString css = style;
        if (i > 0)
            css += QStringLiteral(";margin-top:0");
        if (i + 1 < parts.size())
            css += QStringLiteral(";margin-bottom:0");
        h += QStringLiteral("<p style=\"%1\">%2%3</p>").arg(css, i == 0 ? lead : QString(), esc(parts[i]));
    }
    return h;
}

// The numbered heading of a kind's section: "一、单项选择题" …
QString kindTitle(QuestionKind kind) {
    static const char* const ordinals[] = {"一、", "二、", "三、"};
    return QString::fromUtf8(ordinals[int(kind)]) + Vocabulary::kindName(kind);
}

// Why a file could not be written, in the candidate's words.
QString reasonOf(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
        return QStringLiteral("写入失败：磁盘空间不足，或文件超出大小限制");
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("无法在该位置创建文件（文件夹不存在或没有写入权限）");
    default:
        return QStringLiteral("写入磁盘时出错（详见详细信息）");
    }
}

[[noreturn]] void fail(const QString& path, QFileDevice::FileError error, const QString& details, bool replacing) {
    QString text = QStringLiteral("未能导出到：") + path + QStringLiteral("\n") + reasonOf(error) + QStringLiteral("。");
    if (replacing)
        text += QStringLiteral("\n原有的同名文件保持不变。");
    throw PaperPdf::WriteError(text, details);
}

[[noreturn]] void fail(const QString& path, const QSaveFile& file, bool replacing) {
    fail(path, file.error(), file.errorString(), replacing);
}

QString picture(const QString& name, QStringList* names) {
    if (name.trimmed().isEmpty())
        return QString();
    names->append(name);
    return QStringLiteral("<p><img src=\"pic:%1\"></p>").arg(names->size() - 1);
}
} // namespace

QString PaperPdf::Html(const QVector<BankEditor::QuestionInfo>& qs, bool withAnswers, QStringList* names,
                       const QHash<QString, QString>& notes) {
    QString h;
    QuestionKind kind = QuestionKind::None;
    qint64 topic = -1;
    for (int i = 0; i < qs.size(); ++i) {
        const BankEditor::QuestionInfo& q = qs[i];
        if (q.kind != kind) {
            kind = q.kind;
            topic = -1;
            if (kind != QuestionKind::None)
                h += QStringLiteral("<h3>%1</h3>").arg(kindTitle(kind));
        }
        if (q.topicId > 0 && q.topicId != topic) {
            topic = q.topicId;
            h += paragraph(QString(), QStringLiteral("<b>【案例】</b>"), q.caseArticle);
            h += picture(q.casePicName, names);
        }
        h += paragraph(QString(), QString::number(i + 1) + QStringLiteral(". "), q.topic);
        h += picture(q.picName, names);
        for (int o = 0; o < q.options.size() && o < 5; ++o)
            if (!q.options[o].trimmed().isEmpty())
                h += paragraph(QStringLiteral("margin-left:16px"), QChar(QLatin1Char('A' + o)) + QStringLiteral(". "),
                               q.options[o]);
    }
    if (withAnswers && !qs.isEmpty()) {
        h += QStringLiteral("<h3>参考答案与解析</h3>");
        for (int i = 0; i < qs.size(); ++i) {
            h += paragraph(QString(), QString::number(i + 1) + QStringLiteral(". 答案："), qs[i].answer);
            if (!qs[i].analysis.trimmed().isEmpty())
                h += paragraph(QStringLiteral("margin-left:16px"), QStringLiteral("解析："), qs[i].analysis);
            const QString note = notes.value(Notes::Key(qs[i].table, QString::number(qs[i].id)));
            if (!note.trimmed().isEmpty())
                h += paragraph(QStringLiteral("margin-left:16px"), QStringLiteral("笔记："), note);
        }
    }
    return h;
}

PaperPdf::Content PaperPdf::Prepare(const QVector<BankEditor::QuestionInfo>& qs, bool withAnswers) {
    Content c;
    QStringList names;
    QHash<QString, QString> notes;
    if (withAnswers) {
        QVector<QuestionRef> refs;
        for (const BankEditor::QuestionInfo& q : qs)
            refs.push_back({q.table, QString::number(q.id)});
        notes = Notes::OfMany(refs);
    }
    c.html = Html(qs, withAnswers, &names, notes);
    for (const QString& name : names)
        c.pictures << QImage::fromData(BankEditor::Picture(name)); // null: gone or damaged, left out
    return c;
}

void PaperPdf::Write(const QString& path, const QString& title, const QVector<BankEditor::QuestionInfo>& qs,
                     bool withAnswers) {
    Write(path, title, Prepare(qs, withAnswers), nullptr);
}

void PaperPdf::Write(const QString& path, const QString& title, const Content& content, Progress* progress) {
    const auto stopped = [progress] { return progress && progress->cancel.load(); };

    // A device, a FIFO or a folder under that name is not replaced by a file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        throw WriteError(QStringLiteral("未能导出到：") + path + QStringLiteral("\n这不是一个普通文件，请另选文件名。"),
                         QString());
    const bool replacing = target.exists();
    // The PDF goes to a file beside the target, which takes the target's place
    // only once every byte is written: a failure leaves the old file as it was.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file, replacing);
    // The PDF is made in memory and written to the file in one checked write: the
    // writer ignores short writes, and a write the disk cuts short is not an error
    // to the file either, so only the count written tells a full disk.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("企业法律顾问考试练习"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 20, 15, 20), QPageLayout::Millimeter);
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        fail(path, file, replacing);

    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    const QRectF body(0, 0, page.width(), page.height());
    // Header and footer take a line each out of the printable area.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(10.5);
    const QFontMetricsF fm(font, &writer);
    const double line = fm.height() * 1.6;

    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.documentLayout()->setPaintDevice(&writer);
    for (int i = 0; i < content.pictures.size(); ++i) {
        QImage img = content.pictures[i];
        if (img.isNull())
            continue; // a picture that is gone or damaged leaves the question as text
        const double maxWidth = body.width();
        if (img.width() * 3.0 > maxWidth) // pictures are screen-sized; printed at 100 dpi, narrowed to fit
            img = img.scaledToWidth(int(maxWidth / 3.0), Qt::SmoothTransformation);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic:%1").arg(i)), img);
    }
    // Images are laid out in device pixels; at 300 dpi a picture is shown at about 100 dpi.
    doc.setHtml(QStringLiteral("<html><body>") + content.html + QStringLiteral("</body></html>"));
    doc.setPageSize(QSizeF(body.width(), body.height() - 2 * line));
    if (stopped())
        throw Cancelled();
    const int pages = qMax(1, doc.pageCount());
    if (progress)
        progress->total = pages;
    for (int p = 0; p < pages; ++p) {
        // An unfinished file is never committed: the target stays as it was.
        if (stopped())
            throw Cancelled();
        if (p > 0)
            writer.newPage();
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, body.width(), line), Qt::AlignHCenter | Qt::AlignTop, title);
        painter.drawText(QRectF(0, body.height() - line, body.width(), line), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages));
        painter.save();
        painter.translate(0, line - p * (body.height() - 2 * line));
        const QRectF clip(0, p * (body.height() - 2 * line), body.width(), body.height() - 2 * line);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        painter.setClipRect(clip);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (progress)
            progress->pages = p + 1;
    }
    if (!painter.end())
        fail(path, file, replacing);
    // The last buffered bytes are written by the flush: its failure would not stop
    // the commit from putting a cut file in the target's place, so it is checked first.
    const QByteArray& bytes = pdf.data();
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        // A short write says nothing of its cause: a full disk is by far the likeliest.
        const QFileDevice::FileError error =
            file.error() == QFileDevice::NoError ? QFileDevice::ResourceError : file.error();
        const QString why = file.errorString();
        file.cancelWriting();
        fail(path, error, why, replacing);
    }
    if (!file.commit())
        fail(path, file, replacing);
}

PaperPdf::WriteError::WriteError(const QString& text, const QString& details)
    : std::runtime_error(text.toStdString()), m_text(text), m_details(details) {}
