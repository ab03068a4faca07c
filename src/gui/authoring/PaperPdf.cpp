#include "authoring/PaperPdf.h"

#include "bank/Vocabulary.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <stdexcept>

namespace {
QString esc(const QString& s) {
    // Line breaks of the bank text stay line breaks.
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The numbered heading of a kind's section: "一、单项选择题" …
QString kindTitle(int kind) {
    static const char* const ordinals[] = {"一、", "二、", "三、"};
    const int i = kind - PaperText::Single;
    return QString::fromUtf8(ordinals[i]) + Vocabulary::kindName(Vocabulary::kindAt(i));
}

QString picture(const QString& name, QStringList* names) {
    if (name.trimmed().isEmpty())
        return QString();
    names->append(name);
    return QStringLiteral("<p><img src=\"pic:%1\"></p>").arg(names->size() - 1);
}
} // namespace

QString PaperPdf::Html(const QVector<BankEditor::QuestionInfo>& qs, bool withAnswers, QStringList* names) {
    QString h;
    int kind = -1;
    qint64 topic = -1;
    for (int i = 0; i < qs.size(); ++i) {
        const BankEditor::QuestionInfo& q = qs[i];
        if (q.kind != kind) {
            kind = q.kind;
            topic = -1;
            if (kind >= PaperText::Single && kind <= PaperText::Case)
                h += QStringLiteral("<h3>%1</h3>").arg(kindTitle(kind));
        }
        if (q.topicId > 0 && q.topicId != topic) {
            topic = q.topicId;
            h += QStringLiteral("<p><b>【案例】</b>%1</p>").arg(esc(q.caseArticle));
            h += picture(q.casePicName, names);
        }
        h += QStringLiteral("<p>%1. %2</p>").arg(i + 1).arg(esc(q.topic));
        h += picture(q.picName, names);
        for (int o = 0; o < q.options.size() && o < 5; ++o)
            if (!q.options[o].trimmed().isEmpty())
                h += QStringLiteral("<p style=\"margin-left:16px\">%1. %2</p>")
                         .arg(QChar(QLatin1Char('A' + o)))
                         .arg(esc(q.options[o]));
    }
    if (withAnswers && !qs.isEmpty()) {
        h += QStringLiteral("<h3>参考答案与解析</h3>");
        for (int i = 0; i < qs.size(); ++i) {
            h += QStringLiteral("<p>%1. 答案：%2</p>").arg(i + 1).arg(esc(qs[i].answer));
            if (!qs[i].analysis.trimmed().isEmpty())
                h += QStringLiteral("<p style=\"margin-left:16px\">解析：%1</p>").arg(esc(qs[i].analysis));
        }
    }
    return h;
}

void PaperPdf::Write(const QString& path, const QString& title, const QVector<BankEditor::QuestionInfo>& qs,
                     bool withAnswers) {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("企业法律顾问考试练习"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 20, 15, 20), QPageLayout::Millimeter);
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(QStringLiteral("无法写入文件：%1").arg(path).toStdString());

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
    QStringList names;
    const QString html = Html(qs, withAnswers, &names);
    for (int i = 0; i < names.size(); ++i) {
        QImage img = QImage::fromData(BankEditor::Picture(names[i]));
        if (img.isNull())
            continue; // a picture that is gone or damaged leaves the question as text
        const double maxWidth = body.width();
        if (img.width() * 3.0 > maxWidth) // pictures are screen-sized; printed at 100 dpi, narrowed to fit
            img = img.scaledToWidth(int(maxWidth / 3.0), Qt::SmoothTransformation);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic:%1").arg(i)), img);
    }
    // Images are laid out in device pixels; at 300 dpi a picture is shown at about 100 dpi.
    doc.setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    doc.setPageSize(QSizeF(body.width(), body.height() - 2 * line));
    const int pages = qMax(1, doc.pageCount());
    for (int p = 0; p < pages; ++p) {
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
    }
    if (!painter.end())
        throw std::runtime_error(QStringLiteral("无法写入文件：%1").arg(path).toStdString());
}
