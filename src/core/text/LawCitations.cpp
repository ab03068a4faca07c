#include "text/LawCitations.h"

#include <QVector>

namespace {
const QChar kOpen(0x300A);  // 《
const QChar kClose(0x300B); // 》
// A title longer than this is no title: an unbalanced mark swallowing text.
constexpr int kMaxTitle = 80;
} // namespace

QString LawCitations::Normalised(const QString& title) {
    QString t = title.trimmed();
    static const QString state = QStringLiteral("中华人民共和国");
    if (t.startsWith(state) && t.size() > state.size())
        t = t.mid(state.size()).trimmed();
    return t;
}

QStringList LawCitations::Extract(const QString& text) {
    QStringList out;
    QVector<int> opens; // positions of the marks still open, innermost last
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == kOpen) {
            opens.push_back(i);
        } else if (text[i] == kClose && !opens.isEmpty()) {
            const int from = opens.takeLast() + 1;
            if (i - from > kMaxTitle)
                continue;
            const QString title = Normalised(text.mid(from, i - from));
            if (!title.isEmpty() && !out.contains(title))
                out << title;
        }
    }
    return out;
}
