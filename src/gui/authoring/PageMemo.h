#pragma once
// The memo into which a page's source is pasted. Source text often comes as a
// few enormous lines; a text line is laid out whole, so one 10 MB line would be
// laid out at every paste and every repaint. Long lines are therefore shown in
// pieces, each piece a block of its own, and the pieces are joined again, without
// the breaks between them, when the page text is read.

#include <QPlainTextEdit>

class PageMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // Longest piece shown on one line.
    static constexpr int kPieceLength = 2000;

    explicit PageMemo(QWidget* parent = nullptr);

    // The page exactly as pasted or set: pieces joined, real line breaks kept.
    QString PageText() const;
    void SetPageText(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Position in PageText() of a position in the document.
    int pagePosition(int documentPosition) const;
};
