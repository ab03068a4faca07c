/*
 * A non-wrapping text edit that stores each long line as pieces of at most kPieceLength
 * characters. Each piece is its own block, and continuation blocks are marked with the user state
 * kContinues. SetPageText splits the text and sets those states. PageText rejoins the pieces by
 * leaving out the break before each continuation block. pagePosition maps a document position back
 * to page text by subtracting the inserted breaks. insertFromMimeData uses all three to turn a
 * long paste into a rebuild of the whole page.
 */
#include "authoring/PageMemo.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// Block state of a piece that continues the previous block on the same page line.
constexpr int kContinues = 1;

bool hasLongLine(const QString& text) {
    int run = 0;
    for (const QChar ch : text) {
        // Example: with kPieceLength 2000, a line of 2001 characters returns true.
        run = (ch == QLatin1Char('\n')) ? 0 : run + 1;
        if (run > PageMemo::kPieceLength)
            return true;
    }
    return false;
}
} // namespace

PageMemo::PageMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Without wrapping, each block is one laid-out line, so the piece length alone bounds line
    // width.
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString PageMemo::PageText() const {
    const QTextDocument* doc = document();
    QString out;
    out.reserve(doc->characterCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Blocks default to user state -1, so only marked pieces are joined without a break.
        if (b != doc->begin() && b.userState() != kContinues)
            out += QLatin1Char('\n');
        out += b.text();
    }
    return out;
}

void PageMemo::SetPageText(const QString& text) {
    if (!hasLongLine(text)) {
        setPlainText(text);
        return;
    }
    // Cut every long line into pieces; remember which breaks are the page's own.
    QString shown;
    // Allows one extra break character per piece.
    shown.reserve(text.size() + text.size() / kPieceLength + 1);
    QVector<bool> continues; // per block after the first
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\n')) {
            shown += ch;
            // continues gets one entry for each break in shown, matching the blocks after the
            // first.
            continues << false;
            run = 0;
            continue;
        }
        // Never between the two halves of a character outside the BMP.
        if (run >= kPieceLength && !ch.isLowSurrogate()) {
            shown += QLatin1Char('\n');
            continues << true;
            run = 0;
        }
        shown += ch;
        ++run;
    }
    setPlainText(shown);
    // States are set after setPlainText, because it rebuilds every block.
    QTextBlock b = document()->begin().next();
    for (qsizetype k = 0; b.isValid() && k < continues.size(); ++k, b = b.next())
        if (continues[k])
            b.setUserState(kContinues);
}

// Each continuation block up to and including the target added one break. Example: "ab" and "cd"
// as pieces, position 4 ('d') maps to 3 in "abcd".
int PageMemo::pagePosition(int documentPosition) const {
    const QTextBlock target = document()->findBlock(documentPosition);
    int pieces = 0;
    for (QTextBlock b = document()->begin().next(); b.isValid() && b.blockNumber() <= target.blockNumber();
         b = b.next())
        if (b.userState() == kContinues)
            ++pieces;
    return documentPosition - pieces;
}

void PageMemo::insertFromMimeData(const QMimeData* source) {
    // Non-text and read-only cases go to the default handling unchanged.
    if (!source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString pasted = source->text();
    // CRLF and lone CR become LF so line lengths are counted as the page will store them.
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!hasLongLine(pasted)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A long paste goes in as page text, replacing the selection.
    const QTextCursor c = textCursor();
    // The selection is mapped to page positions and the whole page is rebuilt, so pieces are cut
    // afresh around the paste.
    const int from = pagePosition(c.selectionStart());
    const int to = pagePosition(c.selectionEnd());
    const QString page = PageText();
    SetPageText(page.left(from) + pasted + page.mid(to));
}
