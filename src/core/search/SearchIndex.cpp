#include "search/SearchIndex.h"

#include "bank/BankChanges.h"
#include "bank/SearchRows.h"
#include "bank/SqliteHelper.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>
#include <vector>

namespace {

struct Record {
    qint64 id = 0;
    qint64 paperId = 0;
    qint32 begin = 0; // in Index::text; the record runs to the next one's begin
    qint32 topic = -1;
    quint8 subject = 0;
    quint8 kind = 0;
};

// One subject's records and case texts; the subjects are searched one after the
// other, which is the order of the results.
struct SubjectIndex {
    // Each record's seven fields, then each case text, every field ended by U+0000,
    // so a match never runs from one field into the next.
    QString text;
    std::vector<Record> records; // in text order
    std::vector<qint32> topicBegin;
    qint32 topicsFrom = 0; // where the case texts start in text
    std::vector<qint32>
        topicItemsAt; // the items of topic t: topicItems[topicItemsAt[t] … topicItemsAt[t + 1])
    std::vector<qint32> topicItems;
    std::vector<qint32> order; // records in paper, kind, id order

    qint64 size() const {
        return qint64(text.capacity()) * 2 + qint64(records.capacity() * sizeof(Record)) +
               qint64((topicBegin.capacity() + topicItemsAt.capacity() + topicItems.capacity() +
                       order.capacity()) *
                      sizeof(qint32));
    }
};

struct Index {
    QString path;
    quint64 epoch = 0;
    SubjectIndex subjects[4];

    qint64 size() const {
        qint64 n = 0;
        for (const SubjectIndex& s : subjects)
            n += s.size();
        return n;
    }
};

const QString kReadFailure = QStringLiteral("Could not read the bank for searching");

// The field's UTF-8 decoded straight into the buffer (no string of its own),
// then its end mark.
void appendField(QString& text, QStringDecoder& utf8, QByteArrayView field) {
    const qsizetype bytes = field.size();
    const qsizetype at = text.size();
    // Room for the worst case (a UTF-8 byte never gives more than one UTF-16 unit);
    // resize grows the buffer geometrically and truncate keeps what it grew.
    text.resize(at + bytes + 1);
    QChar* end = text.data() + at;
    if (bytes > 0)
        end = utf8.appendToBuffer(end, field);
    *end++ = QChar(0);
    text.truncate(end - text.constData());
}

void readSubject(const QString& path, int subject, SubjectIndex* ix) {
    std::vector<std::pair<qint64, bool>> topicIds; // per record: the case row it names, if any
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    auto tooLarge = [ix] {
        if (ix->text.size() > std::numeric_limits<qint32>::max() / 2)
            throw ESqliteException(QStringLiteral("The bank's text is too large to keep in memory"));
    };
    QHash<qint64, qint32> topicIndex;
    bool topicsStarted = false;
    SearchRows::readText(
        path, Subject(subject), kReadFailure,
        [&](int kind, const QuestionText& q) {
            tooLarge();
            Record r;
            r.id = q.id;
            r.paperId = q.paperId;
            r.begin = qint32(ix->text.size());
            r.subject = quint8(subject);
            r.kind = quint8(kind);
            topicIds.emplace_back(q.topicId, q.hasTopic);
            for (QByteArrayView field : q.fields)
                appendField(ix->text, utf8, field);
            ix->records.push_back(r);
        },
        [&](const CaseText& c) {
            if (!topicsStarted) {
                ix->topicsFrom = qint32(ix->text.size());
                topicsStarted = true;
            }
            tooLarge();
            topicIndex.insert(c.id, qint32(ix->topicBegin.size()));
            ix->topicBegin.push_back(qint32(ix->text.size()));
            appendField(ix->text, utf8, c.article);
        });
    if (!topicsStarted)
        ix->topicsFrom = qint32(ix->text.size());
    ix->text.squeeze();

    // Each case text's items, for a match in the case text.
    const qint32 topics = qint32(ix->topicBegin.size());
    std::vector<qint32> count(size_t(topics) + 1, 0);
    for (size_t i = 0; i < ix->records.size(); ++i) {
        Record& r = ix->records[i];
        if (topicIds[i].second)
            r.topic = topicIndex.value(topicIds[i].first, -1);
        if (r.topic >= 0)
            ++count[size_t(r.topic) + 1];
    }
    ix->topicItemsAt.assign(size_t(topics) + 1, 0);
    for (qint32 t = 0; t < topics; ++t)
        ix->topicItemsAt[size_t(t) + 1] = ix->topicItemsAt[size_t(t)] + count[size_t(t) + 1];
    ix->topicItems.assign(size_t(ix->topicItemsAt.back()), 0);
    std::vector<qint32> fill(ix->topicItemsAt.begin(), ix->topicItemsAt.end() - 1);
    for (size_t i = 0; i < ix->records.size(); ++i)
        if (ix->records[i].topic >= 0)
            ix->topicItems[size_t(fill[size_t(ix->records[i].topic)]++)] = qint32(i);

    ix->order.resize(ix->records.size());
    for (size_t i = 0; i < ix->order.size(); ++i)
        ix->order[i] = qint32(i);
    const auto& rec = ix->records;
    std::sort(ix->order.begin(), ix->order.end(), [&rec](qint32 a, qint32 b) {
        const Record& x = rec[size_t(a)];
        const Record& y = rec[size_t(b)];
        return std::tie(x.paperId, x.kind, x.id) < std::tie(y.paperId, y.kind, y.id);
    });
}

std::shared_ptr<const Index> build(const QString& path) {
    auto ix = std::make_shared<Index>();
    ix->path = path;
    {
        SqliteHelper::BankConnection bank(path);
        ix->epoch = BankChanges::TextEpoch(bank.db);
    }
    for (int subject = 1; subject <= 4; ++subject)
        readSubject(path, subject, &ix->subjects[subject - 1]);
    return ix;
}

inline char16_t fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Horspool's search with the needle already folded; the shift table is keyed by a
// character's low byte, which only makes some shifts shorter.
class Finder {
public:
    explicit Finder(const std::u16string& needle) : m_n(needle) {
        const qsizetype m = qsizetype(m_n.size());
        std::fill(std::begin(m_shift), std::end(m_shift), m);
        for (qsizetype i = 0; i + 1 < m; ++i)
            m_shift[m_n[size_t(i)] & 0xff] = m - 1 - i;
    }
    // The first match in [from, to), or -1.
    qsizetype find(const char16_t* h, qsizetype from, qsizetype to) const {
        const qsizetype m = qsizetype(m_n.size());
        const char16_t last = m_n[size_t(m - 1)];
        for (qsizetype i = from; i + m <= to;) {
            const char16_t c = fold(h[i + m - 1]);
            if (c == last) {
                qsizetype j = m - 2;
                while (j >= 0 && fold(h[i + j]) == m_n[size_t(j)])
                    --j;
                if (j < 0)
                    return i;
            }
            i += m_shift[c & 0xff];
        }
        return -1;
    }

private:
    std::u16string m_n;
    qsizetype m_shift[256];
};

struct State {
    State() { BankChanges::Start(); } // its bookkeeping outlives this at exit
    std::mutex m;
    std::shared_ptr<const Index> current;
    std::future<std::shared_ptr<const Index>> pending;
    std::atomic<int> builds{0};
};

State& state() {
    static State s;
    return s;
}

std::shared_ptr<const Index> buildOrNothing(const QString& path) {
    try {
        auto ix = build(path);
        ++state().builds;
        return ix;
    } catch (...) {
        return nullptr; // the search asks the bank, which says what is wrong
    }
}

// Whether ix is the index of the bank at path as the bank is now.
bool fresh(const std::shared_ptr<const Index>& ix, const QString& path) {
    if (!ix || ix->path != path)
        return false;
    try {
        SqliteHelper::BankConnection bank(path);
        return BankChanges::TextEpoch(bank.db) == ix->epoch;
    } catch (...) {
        return false;
    }
}

void collectPending(State& s) {
    if (!s.pending.valid())
        return;
    if (auto ix = s.pending.get())
        s.current = ix;
}

} // namespace

namespace SearchIndex {

void Prepare() {
    State& s = state();
    const QString path = DbFilePath(kBankFileName);
    std::lock_guard<std::mutex> lock(s.m);
    if (s.pending.valid()) {
        if (s.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        collectPending(s);
    }
    if (fresh(s.current, path))
        return;
    try {
        s.pending = std::async(std::launch::async, [path] { return buildOrNothing(path); });
    } catch (const std::system_error&) {
        // No thread to spare: the first search builds it.
    }
}

bool Matches(const QString& phrase, int limit, QVector<Match>* out, int* total) {
    out->clear();
    if (phrase.isEmpty() || phrase.contains(QChar(0)))
        return false;
    State& s = state();
    const QString path = DbFilePath(kBankFileName);
    std::lock_guard<std::mutex> lock(s.m);
    collectPending(s);
    if (!fresh(s.current, path)) {
        // Built now, it is as new as it can be even if the bank moves on meanwhile.
        s.current = buildOrNothing(path);
        if (!s.current)
            return false;
    }
    std::u16string needle;
    needle.reserve(size_t(phrase.size()));
    for (const QChar c : phrase)
        needle.push_back(fold(c.unicode()));
    const Finder finder(needle);
    int n = 0;
    for (const SubjectIndex& ix : s.current->subjects) {
        const char16_t* h = reinterpret_cast<const char16_t*>(ix.text.constData());
        const qsizetype end = ix.text.size();
        std::vector<char> hit(ix.records.size(), 0);
        for (qsizetype at = 0; (at = finder.find(h, at, ix.topicsFrom)) >= 0;) {
            const auto next = std::upper_bound(ix.records.begin(), ix.records.end(), qint32(at),
                                               [](qint32 o, const Record& r) { return o < r.begin; });
            hit[size_t(next - ix.records.begin() - 1)] = 1;
            at = next == ix.records.end() ? ix.topicsFrom : next->begin; // one hit per question is enough
        }
        for (qsizetype at = ix.topicsFrom; (at = finder.find(h, at, end)) >= 0;) {
            const auto next = std::upper_bound(ix.topicBegin.begin(), ix.topicBegin.end(), qint32(at));
            const size_t t = size_t(next - ix.topicBegin.begin() - 1);
            for (qint32 k = ix.topicItemsAt[t]; k < ix.topicItemsAt[t + 1]; ++k)
                hit[size_t(ix.topicItems[size_t(k)])] = 1;
            at = next == ix.topicBegin.end() ? end : *next;
        }
        for (const qint32 r : ix.order) {
            if (!hit[size_t(r)])
                continue;
            if (n <= limit) {
                const Record& rec = ix.records[size_t(r)];
                out->append(Match{int(rec.subject), int(rec.kind), rec.id});
            }
            ++n;
        }
    }
    if (total)
        *total = n;
    return true;
}

int BuildCount() {
    return state().builds;
}

void Drop() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    if (s.pending.valid())
        s.pending.wait();
    s.pending = {};
    s.current.reset();
}

qint64 Size() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    return s.current ? s.current->size() : 0;
}

} // namespace SearchIndex
