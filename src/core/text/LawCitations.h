#pragma once
// The laws a question cites: the titles in 《…》 in its text, options, analysis
// or case text, with the "中华人民共和国" of a title dropped so that
// 《中华人民共和国公司法》 and 《公司法》 are one law.

#include <QString>
#include <QStringList>

namespace LawCitations {
// The distinct titles cited in text, in the order first cited. A title holding
// another (《关于适用《公司法》的规定》) is cited whole, and so is the inner one.
// Unclosed marks and empty titles cite nothing.
QStringList Extract(const QString& text);
// The title as laws are counted: trimmed, without the state's name before it.
QString Normalised(const QString& title);
} // namespace LawCitations
