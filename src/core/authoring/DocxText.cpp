/*
 * Turns a .docx archive into plain text lines that show the list labels Word would display, and
 * collects the embedded pictures together with the line each sits on. Reader finds the main part
 * through the package relationships and loads the numbering and style definitions before it
 * streams the body, because each closed paragraph takes its label from Numbering::next, whose
 * counters advance in the order paragraphs are emitted. Pictures are resolved through the main
 * part's relationships and their bytes are read once per target. placePictures then gives each
 * picture to the question or case material that starts last at or before its line, naming it after
 * the paper title.
 */
#include "authoring/DocxText.h"

#include "authoring/ZipParts.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace DocxText {

namespace {

const QString kKind = QStringLiteral("Word 文档");
// List levels 0 to 8; levelIndex turns anything outside this range into -1, so the arrays indexed
// by level are never overrun.
constexpr int kLevels = 9;

// The value of an attribute by its local name, whatever its prefix.
QString attr(const QXmlStreamReader& xml, QLatin1String name) {
    // Only the local name is compared, so the first attribute of that name in any namespace wins;
    // a missing attribute and an empty one both give an empty string.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return QString();
}

// The relationship id of a picture element (r:embed, r:id); empty when none.
QString relationId(const QXmlStreamReader& xml, QLatin1String name) {
    // The namespace URI must end in "/relationships", so an "id" or "embed" attribute of another
    // namespace is not taken for a relationship id.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name && a.namespaceUri().endsWith(QLatin1String("/relationships")))
            return a.value().toString();
    return QString();
}

// ---- numbering -------------------------------------------------------------

struct Level {
    QString format = QStringLiteral("decimal");
    QString text;
    int start = 1;
    QString suffix = QStringLiteral("tab");
    bool defined = false;
};

struct AbstractNum {
    Level levels[kLevels];
};

// One concrete list, which refers to its abstract definition by id. used records whether its start
// overrides have already been written into the shared counter.
struct Num {
    QString abstractId;
    QMap<int, int> startOverride;
    QMap<int, Level> levelOverride;
    bool used = false;
};

// count holds the last number given at each level. set says whether that number is live; next
// clears it for every deeper level when a level advances, so those levels restart.
struct Counter {
    int count[kLevels] = {};
    bool set[kLevels] = {};
};

// "3" gives 3; "9", "-1", "" or non-numeric text give -1.
int levelIndex(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= 0 && v < kLevels ? v : -1;
}

// Reads one w:lvl element's children into level; the reader stands on its start.
void readLevel(QXmlStreamReader& xml, Level& level) {
    level.defined = true;
    while (xml.readNextStartElement()) {
        const auto n = xml.name();
        const QString v = attr(xml, QLatin1String("val"));
        if (n == QLatin1String("start"))
            level.start = qBound(0, v.toInt(), 100000);
        else if (n == QLatin1String("numFmt"))
            level.format = v;
        else if (n == QLatin1String("lvlText"))
            level.text = v;
        else if (n == QLatin1String("suff"))
            level.suffix = v;
        xml.skipCurrentElement();
    }
}

// Zero, negatives and values of 4000 or more stay decimal. The table is applied greedily: 1994
// takes M, CM, XC and IV, giving "MCMXCIV".
QString roman(int n, bool upper) {
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const struct {
        int value;
        const char* text;
    } table[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString out;
    for (const auto& t : table)
        while (n >= t.value) {
            out += QLatin1String(t.text);
            n -= t.value;
        }
    return upper ? out : out.toLower();
}

// Only 0 to 99 are spelled out. From 10 to 19 there is no leading digit before 十: 15 gives "十五",
// 20 gives "二十" and 37 gives "三十七".
QString chinese(int n) {
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    if (n < 0 || n >= 100)
        return QString::number(n);
    if (n < 10)
        return digits.at(n);
    QString out = n >= 20 ? QString(digits.at(n / 10)) : QString();
    out += QStringLiteral("十");
    if (n % 10)
        out += digits.at(n % 10);
    return out;
}

// The letter is repeated once for each pass through the alphabet: 28 gives (27/26)+1 = 2 copies of
// the letter at 27%26 = 1, so "BB".
QString letters(int n, char first) {
    // Word repeats the letter past Z (AA, AAA …); a label of hundreds of letters is no use.
    if (n <= 0 || n > 26 * 10)
        return QString::number(n);
    return QString((n - 1) / 26 + 1, QChar(first + (n - 1) % 26));
}

// Maps 1..last onto consecutive code points from first: with first 0x2460, n = 3 gives 0x2462.
// Anything outside that range stays decimal.
QString enclosed(int n, char16_t first, int last) {
    return n >= 1 && n <= last ? QString(QChar(char16_t(first + n - 1))) : QString::number(n);
}

// A counter's value as the level's format shows it.
QString formatted(int n, const QString& format) {
    if (format == QLatin1String("upperLetter"))
        return letters(n, 'A');
    if (format == QLatin1String("lowerLetter"))
        return letters(n, 'a');
    if (format == QLatin1String("upperRoman"))
        return roman(n, true);
    if (format == QLatin1String("lowerRoman"))
        return roman(n, false);
    if (format.startsWith(QLatin1String("chineseCounting")) ||
        format.startsWith(QLatin1String("chineseLegal")) || format == QLatin1String("ideographDigital") ||
        format == QLatin1String("japaneseCounting") || format.startsWith(QLatin1String("taiwaneseCounting")))
        return chinese(n);
    if (format == QLatin1String("ideographTraditional")) {
        static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        return n >= 1 && n <= 10 ? QString(stems.at(n - 1)) : QString::number(n);
    }
    if (format == QLatin1String("decimalZero"))
        return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    // Each ASCII digit moves to the full-width digit block at U+FF10, and a minus sign stays as it
    // is.
    if (format.startsWith(QLatin1String("decimalFullWidth"))) {
        QString out = QString::number(n);
        for (QChar& c : out)
            if (c.isDigit())
                c = QChar(char16_t(0xFF10 + c.digitValue()));
        return out;
    }
    if (format.startsWith(QLatin1String("decimalEnclosedCircle")))
        return enclosed(n, 0x2460, 20);
    if (format == QLatin1String("decimalEnclosedFullstop"))
        return enclosed(n, 0x2488, 20);
    if (format == QLatin1String("decimalEnclosedParen"))
        return enclosed(n, 0x2474, 20);
    if (format == QLatin1String("none"))
        return QString();
    return QString::number(n);
}

class Numbering {
public:
    // The root element must exist. Its abstractNum and num children are keyed by their id
    // attributes through operator[], so a repeated id writes into the entry already there.
    void read(ZipParts& zip, const QString& part) {
        QXmlStreamReader xml(zip.read(part));
        if (!xml.readNextStartElement())
            zip.refuseXml(part, xml);
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("abstractNum")) {
                AbstractNum& a = m_abstract[attr(xml, QLatin1String("abstractNumId"))];
                while (xml.readNextStartElement()) {
                    // ilvl is read before the name is checked; a child that is not a lvl, or has a
                    // level outside 0..8, is skipped whole.
                    const int l = levelIndex(attr(xml, QLatin1String("ilvl")));
                    if (xml.name() == QLatin1String("lvl") && l >= 0)
                        readLevel(xml, a.levels[l]);
                    else
                        xml.skipCurrentElement();
                }
            } else if (xml.name() == QLatin1String("num")) {
                Num& num = m_nums[attr(xml, QLatin1String("numId"))];
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("abstractNumId")) {
                        num.abstractId = attr(xml, QLatin1String("val"));
                        xml.skipCurrentElement();
                    } else if (xml.name() == QLatin1String("lvlOverride")) {
                        const int l = levelIndex(attr(xml, QLatin1String("ilvl")));
                        while (xml.readNextStartElement()) {
                            // Overrides are kept only for valid levels, and both kinds are held
                            // per level.
                            if (l >= 0 && xml.name() == QLatin1String("startOverride")) {
                                num.startOverride[l] =
                                    qBound(0, attr(xml, QLatin1String("val")).toInt(), 100000);
                                xml.skipCurrentElement();
                            } else if (l >= 0 && xml.name() == QLatin1String("lvl")) {
                                readLevel(xml, num.levelOverride[l]);
                            } else {
                                xml.skipCurrentElement();
                            }
                        }
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            zip.refuseXml(part, xml);
    }

    // The label Word shows before the next paragraph of this list and level,
    // with the blank after it; empty for no numbering and for bullets.
    QString next(const QString& numId, int level) {
        auto it = m_nums.find(numId);
        if (it == m_nums.end() || level < 0 || !m_abstract.contains(it->abstractId))
            return QString();
        Num& num = *it;
        // Lists of one definition share their counters; a list that restarts
        // (an override of the start) does so where it is first used.
        Counter& c = m_counters[num.abstractId];
        // Start overrides reach the counter shared by the definition only once, on the list's
        // first use.
        if (!num.used) {
            num.used = true;
            for (auto o = num.startOverride.cbegin(); o != num.startOverride.cend(); ++o) {
                c.count[o.key()] = o.value() - 1;
                c.set[o.key()] = true;
            }
        }
        const Level own = levelOf(num, level);
        // On a level's first use, or after a shallower level advanced, the count is set to start-1
        // so that the increment below yields start.
        if (!c.set[level]) {
            c.count[level] = own.start - 1;
            c.set[level] = true;
        }
        ++c.count[level];
        for (int l = level + 1; l < kLevels; ++l)
            c.set[l] = false;
        // A bullet still advances the counters, so numbered levels around it keep counting, but it
        // has no label.
        if (own.format == QLatin1String("bullet"))
            return QString();
        QString label = own.text;
        for (int l = kLevels - 1; l >= 0; --l) {
            const QString mark = QLatin1Char('%') + QString::number(l + 1);
            if (!label.contains(mark))
                continue;
            const Level at = levelOf(num, l);
            // A placeholder for a level that is not live, such as a deeper one not yet used, shows
            // that level's start value.
            const int value = l == level || c.set[l] ? c.count[l] : at.start;
            label.replace(mark, formatted(value, at.format));
        }
        if (label.isEmpty())
            return label;
        // Only the suffix "nothing" leaves the label bare; "tab", "space" and anything else become
        // one trailing blank.
        return own.suffix == QLatin1String("nothing") ? label : label + QLatin1Char(' ');
    }

private:
    // A defined override replaces the whole level rather than single fields. A missing abstract
    // definition gives a default Level, whose text is empty.
    Level levelOf(const Num& num, int level) const {
        const Level over = num.levelOverride.value(level);
        return over.defined ? over : m_abstract.value(num.abstractId).levels[level];
    }

    QHash<QString, AbstractNum> m_abstract;
    QHash<QString, Num> m_nums;
    QHash<QString, Counter> m_counters;
};

// Paragraph styles that carry numbering: style id → (numId, level), each
// following its base styles.
struct StyleNumbering {
    QString basedOn;
    QString numId;
    QString level;
};

// A style without a styleId is stored under the empty key. Only numPr directly under the style's
// pPr is read, and the basedOn chain is followed later by emitParagraph.
QHash<QString, StyleNumbering> readStyles(ZipParts& zip, const QString& part) {
    QHash<QString, StyleNumbering> out;
    QXmlStreamReader xml(zip.read(part));
    if (!xml.readNextStartElement())
        zip.refuseXml(part, xml);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("style")) {
            xml.skipCurrentElement();
            continue;
        }
        StyleNumbering& s = out[attr(xml, QLatin1String("styleId"))];
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("basedOn")) {
                s.basedOn = attr(xml, QLatin1String("val"));
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("pPr")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numPr")) {
                        while (xml.readNextStartElement()) {
                            if (xml.name() == QLatin1String("numId"))
                                s.numId = attr(xml, QLatin1String("val"));
                            else if (xml.name() == QLatin1String("ilvl"))
                                s.level = attr(xml, QLatin1String("val"));
                            xml.skipCurrentElement();
                        }
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        zip.refuseXml(part, xml);
    return out;
}

// ---- the document ------------------------------------------------------------

struct Paragraph {
    // Starts with one empty line so that text can always be appended to last(); each br or cr
    // starts a new line.
    QStringList lines = QStringList(QString());
    QString style;
    QString numId;
    QString level;
    // Set whenever the paragraph has its own numPr, even one without numId, so that emitParagraph
    // does not take the numId from its style.
    bool ownNumbering = false;
    QVector<QPair<int, QString>> pictures; // line inside the paragraph, relationship id
};

class Reader {
public:
    explicit Reader(ZipParts& zip) : m_zip(zip) {}

    // Numbering and styles must be loaded before body runs, because emitParagraph uses both while
    // the body is streamed. The emitted lines are joined with "\n".
    Document read() {
        const QHash<QString, ZipParts::Relationship> root = m_zip.relationships(QString());
        const QString main = ZipParts::targetOfType(root, QStringLiteral("officeDocument"),
                                                    QStringLiteral("word/document.xml"));
        if (!m_zip.contains(main))
            throw ImportRefused(
                QStringLiteral("这个文件不是 Word 文档（.docx）：里面没有正文（%1）。").arg(main));
        m_rels = m_zip.relationships(main);
        const QString numbering =
            ZipParts::targetOfType(m_rels, QStringLiteral("numbering"), QStringLiteral("word/numbering.xml"));
        if (m_zip.contains(numbering))
            m_numbering.read(m_zip, numbering);
        const QString styles =
            ZipParts::targetOfType(m_rels, QStringLiteral("styles"), QStringLiteral("word/styles.xml"));
        if (m_zip.contains(styles))
            m_styles = readStyles(m_zip, styles);
        body(main);
        m_doc.text = m_lines.join(QLatin1Char('\n'));
        return m_doc;
    }

private:
    // open is a stack, since a paragraph can hold others, as in a text box. An inner paragraph is
    // emitted at its own end tag, before the outer one, so its lines come first. skipDepth stores
    // the depth of the hidden element being skipped, and 0 means nothing is being skipped.
    void body(const QString& part) {
        QXmlStreamReader xml(m_zip.read(part));
        QVector<Paragraph> open;
        int skipDepth = 0; // inside content Word does not show
        int depth = 0;
        bool inNumPr = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                ++depth;
                const auto n = xml.name();
                // Inside hidden content only the depth is tracked.
                if (skipDepth) {
                    continue;
                }
                // Not shown: the fallback copy of new content, field codes, deleted
                // and moved-away text, tab stops (no tab characters) and the
                // properties a tracked change replaced.
                static const QStringList hidden = {QStringLiteral("Fallback"),  QStringLiteral("instrText"),
                                                   QStringLiteral("delText"),   QStringLiteral("del"),
                                                   QStringLiteral("moveFrom"),  QStringLiteral("tabs"),
                                                   QStringLiteral("pPrChange"), QStringLiteral("rPrChange")};
                if (hidden.contains(n)) {
                    skipDepth = depth;
                    continue;
                }
                // Word's own elements; drawings have paragraphs and texts of their own kind.
                const bool word = xml.namespaceUri().contains(QLatin1String("wordprocessingml"));
                if (word && n == QLatin1String("p")) {
                    open.push_back(Paragraph());
                    continue;
                }
                // Content outside any paragraph is ignored.
                if (open.isEmpty())
                    continue;
                Paragraph& p = open.last();
                if (word && n == QLatin1String("t")) {
                    // readElementText consumes the end tag, so the end-element branch never sees
                    // it and the depth is lowered here.
                    QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    --depth;
                    // A line break typed into the XML shows as a blank in Word.
                    t.replace(QLatin1Char('\r'), QLatin1Char(' '))
                        .replace(QLatin1Char('\n'), QLatin1Char(' '));
                    p.lines.last() += t;
                } else if (n == QLatin1String("tab") || n == QLatin1String("ptab")) {
                    p.lines.last() += QLatin1Char('\t');
                } else if (n == QLatin1String("br") || n == QLatin1String("cr")) {
                    p.lines << QString();
                } else if (n == QLatin1String("noBreakHyphen")) {
                    p.lines.last() += QLatin1Char('-');
                } else if (n == QLatin1String("pStyle")) {
                    p.style = attr(xml, QLatin1String("val"));
                } else if (n == QLatin1String("numPr")) {
                    inNumPr = true;
                    p.ownNumbering = true;
                } else if (inNumPr && n == QLatin1String("numId")) {
                    p.numId = attr(xml, QLatin1String("val"));
                } else if (inNumPr && n == QLatin1String("ilvl")) {
                    p.level = attr(xml, QLatin1String("val"));
                } else if (n == QLatin1String("blip")) {
                    const QString id = relationId(xml, QLatin1String("embed"));
                    const QString link = relationId(xml, QLatin1String("link"));
                    // The index is 0-based inside the paragraph. embed is preferred and link is
                    // the fallback; an empty id later becomes a warning.
                    p.pictures.push_back({int(p.lines.size()) - 1, id.isEmpty() ? link : id});
                } else if (n == QLatin1String("imagedata")) {
                    // VML image data gives its relationship as r:id.
                    p.pictures.push_back({int(p.lines.size()) - 1, relationId(xml, QLatin1String("id"))});
                }
            } else if (xml.isEndElement()) {
                // The comparison comes before the decrement because the hidden element's own end
                // tag arrives at the same depth as its start tag.
                if (skipDepth == depth)
                    skipDepth = 0;
                --depth;
                if (skipDepth)
                    continue;
                if (xml.name() == QLatin1String("numPr"))
                    inNumPr = false;
                else if (xml.name() == QLatin1String("p") && !open.isEmpty() &&
                         xml.namespaceUri().contains(QLatin1String("wordprocessingml")))
                    emitParagraph(open.takeLast());
            }
        }
        if (xml.hasError())
            m_zip.refuseXml(part, xml);
    }

    // The style chain is followed for at most 10 steps, which stops a basedOn cycle. The first
    // value found at each step wins, and a paragraph with its own numPr keeps its numId, even an
    // empty one, while it can still take its level from a style.
    void emitParagraph(Paragraph p) {
        QString numId = p.numId, level = p.level;
        // Numbering from the paragraph's style (and the styles it is based on),
        // unless the paragraph sets its own.
        QString style = p.style;
        for (int guard = 0; guard < 10 && !style.isEmpty() && (numId.isEmpty() || level.isEmpty()); ++guard) {
            const StyleNumbering s = m_styles.value(style);
            if (numId.isEmpty() && !p.ownNumbering)
                numId = s.numId;
            if (level.isEmpty())
                level = s.level;
            style = s.basedOn;
        }
        // A paragraph with a list but no level counts as level 0.
        if (level.isEmpty())
            level = QStringLiteral("0");
        // numId 0 is Word's "no numbering here".
        const QString label = numId.isEmpty() || numId == QLatin1String("0")
                                  ? QString()
                                  : m_numbering.next(numId, levelIndex(level));
        p.lines.first().prepend(label);
        const int first = int(m_lines.size()) + 1;
        m_lines << p.lines;
        for (const auto& pic : p.pictures)
            picture(first + pic.first, pic.second);
    }

    // An id that is missing, external or pointing outside the archive becomes a warning that
    // carries the line number; only pictures inside the archive are added.
    void picture(int line, const QString& id) {
        const QString where = QStringLiteral("第 %1 行：").arg(line);
        const auto it = m_rels.constFind(id);
        if (id.isEmpty() || it == m_rels.cend()) {
            m_doc.warnings << where + QStringLiteral("图片在文档中找不到，没有导入");
            return;
        }
        if (it->external) {
            m_doc.warnings
                << where + QStringLiteral("图片是链接到文档之外的文件（%1），没有导入").arg(it->target);
            return;
        }
        if (!m_zip.contains(it->target)) {
            m_doc.warnings << where + QStringLiteral("图片 %1 不在文档中，没有导入").arg(it->target);
            return;
        }
        // A picture used again is read once: each read counts against the archive's limit.
        auto bytes = m_pictureBytes.constFind(it->target);
        if (bytes == m_pictureBytes.cend())
            bytes = m_pictureBytes.insert(it->target, m_zip.read(it->target));
        m_doc.pictures.push_back({line, it->target, *bytes});
    }

    ZipParts& m_zip;
    QHash<QString, ZipParts::Relationship> m_rels;
    Numbering m_numbering;
    QHash<QString, StyleNumbering> m_styles;
    QHash<QString, QByteArray> m_pictureBytes;
    QStringList m_lines;
    Document m_doc;
};

// A title as part of a file name: no folder separators, no characters file
// systems refuse, no "..".
QString nameSafe(const QString& title) {
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f.\\s]+"));
    QString s = title;
    s.replace(unsafe, QStringLiteral("_"));
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return s.left(60);
}

} // namespace

// The compound-file check comes first, so an old binary Word file gets its own refusal message
// rather than whatever ZipParts would report for it.
Document read(const QByteArray& docx) {
    if (ZipParts::looksLikeCompoundFile(docx))
        throw ImportRefused(refusalForOldWord());
    ZipParts zip(docx, kKind);
    return Reader(zip).read();
}

// A ".doc" name is enough on its own; ".docx" does not end in ".doc". A compound-file header also
// counts, unless the file is named ".txt".
bool isOldWord(const QString& fileName, const QByteArray& head) {
    return fileName.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive) ||
           (ZipParts::looksLikeCompoundFile(head) &&
            !fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive));
}

QString refusalForOldWord() {
    return QStringLiteral(
        "这是旧版 Word 文档（.doc），不能直接导入。请在 Word 中用“另存为”保存为 .docx 格式后再导入。");
}

// Changes the paper in place by writing the picture names into it, and adds its own warnings. Each
// returned entry pairs a file name with the picture's bytes.
QVector<Placed> placePictures(PaperText::Paper* paper, const QVector<Picture>& pictures) {
    QVector<Placed> out;
    const QString base = nameSafe(paper->title);
    int ordinal[4] = {0, 0, 0, 0};
    QVector<int> numberInKind;
    // numberInKind holds each question's 1-based position among questions of its kind: Single,
    // Multi, Single gives 1, 1, 2.
    for (const PaperText::Question& q : paper->questions)
        numberInKind << ++ordinal[int(q.kind) + 1];
    for (const Picture& pic : pictures) {
        const QString where = QStringLiteral("第 %1 行：").arg(pic.line);
        // The question or case material that starts last at or before the picture.
        int question = -1, material = -1, start = 0;
        // Because of ">=", the later of two questions starting on the same line wins.
        for (int i = 0; i < paper->questions.size(); ++i)
            if (paper->questions[i].line <= pic.line && paper->questions[i].line >= start) {
                start = paper->questions[i].line;
                question = i;
            }
        // A case must start strictly after the chosen question to win, and its line must be
        // positive. A winning case clears the question.
        for (int i = 0; i < paper->cases.size(); ++i)
            if (paper->cases[i].line > 0 && paper->cases[i].line <= pic.line &&
                paper->cases[i].line > start) {
                start = paper->cases[i].line;
                material = i;
                question = -1;
            }
        // A picture inside a case-kind question belongs to that question's case material.
        if (question >= 0 && paper->questions[question].kind == QuestionKind::Case)
            material = paper->questions[question].caseIndex;
        QString* target = nullptr;
        QString name;
        if (material >= 0 && material < paper->cases.size()) {
            target = &paper->cases[material].picName;
            name = base + QStringLiteral("_案例%1.jpg").arg(material + 1);
        } else if (question >= 0) {
            const PaperText::Question& q = paper->questions[question];
            target = &paper->questions[question].picName;
            name =
                base + QStringLiteral("_%1%2.jpg")
                           .arg(q.kind == QuestionKind::Single ? QStringLiteral("单选") : QStringLiteral("多选"))
                           .arg(numberInKind[question]);
        }
        if (!target) {
            paper->warnings << where + QStringLiteral("图片不在任何题目或案例材料中，没有导入");
            continue;
        }
        // One picture per question or case: a target that already has a name keeps it, and the new
        // picture is reported and dropped.
        if (!target->trimmed().isEmpty()) {
            paper->warnings << where + QStringLiteral("这道题（或案例材料）已有图片“%1”，这张图片没有导入")
                                           .arg(target->trimmed());
            continue;
        }
        *target = name;
        out.push_back({name, pic.bytes});
    }
    return out;
}

} // namespace DocxText
