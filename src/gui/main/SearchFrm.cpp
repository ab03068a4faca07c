/*
 * A top-level search window: Search() runs a bank search on the typed phrase and lists one row per
 * hit, each row tagged with its index into m_hits. Activating a row, or pressing the practise
 * button, goes through practise(). practise() builds a paper from every hit of that hit's subject
 * and emits practiceRequested, with the hit's position or -1. Each handler is run through Guarded.
 * The search index is prepared whenever the window is shown or activated.
 */
#include "main/SearchFrm.h"
#include "widgets/EscapeCloses.h"

#include "search/SearchIndex.h"
#include "widgets/Dialogs.h"
#include "bank/BankSchema.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// This role sits one above Qt::UserRole and holds, in column 0, the row's index into m_hits.
constexpr int kHitRole = Qt::UserRole + 1;
}

// Qt::Window gives the widget its own top-level window even though it has a parent.
TFrmSearch::TFrmSearch(QWidget* parent) : QWidget(parent, Qt::Window) {
    EscapeCloses::Install(this);
    setObjectName(QStringLiteral("FrmSearch"));
    setWindowTitle(QStringLiteral("搜索试题"));
    resize(760, 480);
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(QStringLiteral("输入要查找的字词，按回车搜索"));
    edtSearch->setClearButtonEnabled(true);
    btnSearch = new QPushButton(QStringLiteral("搜索"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    row->addWidget(edtSearch, 1);
    row->addWidget(btnSearch);
    l->addLayout(row);

    lvResult = new QTreeWidget(this);
    lvResult->setObjectName(QStringLiteral("lvResult"));
    lvResult->setHeaderLabels(
        {QStringLiteral("科目"), QStringLiteral("试卷"), QStringLiteral("题型"), QStringLiteral("内容")});
    lvResult->setRootIsDecorated(false);
    lvResult->setUniformRowHeights(true);
    lvResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvResult->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the first three columns are sized; the content column, last, stretches into the
    // remaining width.
    lvResult->header()->resizeSection(0, 130);
    lvResult->header()->resizeSection(1, 170);
    lvResult->header()->resizeSection(2, 60);
    l->addWidget(lvResult, 1);

    auto* bottom = new QHBoxLayout;
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setTextFormat(Qt::PlainText);
    btnPractice = new QPushButton(QStringLiteral("练习找到的试题"), this);
    btnPractice->setObjectName(QStringLiteral("btnPractice"));
    btnPractice->setToolTip(QStringLiteral("把所选试题所在科目的搜索结果作为一套试卷练习"));
    // The button stays disabled until a search finds at least one hit.
    btnPractice->setEnabled(false);
    bottom->addWidget(lblCount, 1);
    bottom->addWidget(btnPractice);
    l->addLayout(bottom);

    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Search(); }); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    connect(btnPractice, &QPushButton::clicked, this, [this] { Guarded([this] { btnPracticeClick(); }); });
    // The filter lets Down and PageDown in the box move focus into the results.
    edtSearch->installEventFilter(this);
    connect(lvResult, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        Guarded([this, item] { ShowHit(item->data(0, kHitRole).toInt()); });
    });
}

bool TFrmSearch::eventFilter(QObject* watched, QEvent* event) {
    // Down from the box walks into the results, so a hit opens without the mouse.
    if (watched == edtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // When the list is empty, the key falls through to the line edit as usual.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && lvResult->topLevelItemCount() > 0) {
            // An existing current item is kept, so returning to the list resumes where it was.
            if (!lvResult->currentItem())
                lvResult->setCurrentItem(lvResult->topLevelItem(0));
            lvResult->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so the line edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmSearch::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SearchIndex::Prepare();
}

void TFrmSearch::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SearchIndex::Prepare();
}

void TFrmSearch::Search() {
    // SearchPhrase turns the typed text into the phrase to search. An empty result leaves the
    // previous results and count untouched.
    const QString phrase = BankSearch::SearchPhrase(edtSearch->text());
    if (phrase.isEmpty())
        return;
    // Comparing the trimmed raw length with kMaxPhrase tells whether the searched phrase was cut,
    // so the count line can say so.
    const bool shortened = edtSearch->text().trimmed().size() > BankSearch::kMaxPhrase;
    const BankSearch::Found found = BankSearch::Find(phrase);
    m_hits = found.hits;
    m_phrase = phrase;
    lvResult->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_hits.size());
    for (int i = 0; i < m_hits.size(); ++i) {
        const BankSearch::Hit& h = m_hits[i];
        // Item texts are shown as plain text: bank text never becomes markup here.
        auto* item = new QTreeWidgetItem({BankSchema::SubjectName(h.subject), h.paper,
                                          BankSearch::KindName(h.question.kind()), h.excerpt});
        // The stored index ties each row back to m_hits, which Search has just replaced.
        item->setData(0, kHitRole, i);
        items << item;
    }
    lvResult->addTopLevelItems(items);
    // Both %1 in the truncated message are filled with the one count by a single arg call.
    QString count = found.truncated
                        ? QStringLiteral("找到超过 %1 题，只列出前 %1 题，请缩小搜索范围").arg(m_hits.size())
                        : QStringLiteral("找到 %1 题").arg(m_hits.size());
    if (shortened)
        count = QStringLiteral("搜索内容太长，只按前 %1 个字搜索。").arg(BankSearch::kMaxPhrase) + count;
    lblCount->setText(count);
    btnPractice->setEnabled(!m_hits.isEmpty());
}

bool TFrmSearch::practise(int index, bool showHit) {
    // An index out of range returns false and emits nothing.
    if (index < 0 || index >= m_hits.size())
        return false;
    const BankSearch::Hit& hit = m_hits[index];
    Paper paper = BankSearch::PaperOf(m_hits, hit.subject, QStringLiteral("搜索结果"));
    int at = 0;
    // The hit's position is found by matching table and id. It stays 0 if there is no match, and
    // the last match wins if there are several.
    for (int i = 0; i < paper.count(); ++i)
        if (paper.questions[i].table == hit.question.table && paper.questions[i].id == hit.question.id)
            at = i;
    // Without showHit, -1 is passed, so the new sitting starts wherever it normally would.
    emit practiceRequested(paper, QStringLiteral("搜索：") + m_phrase, showHit ? at : -1);
    return true;
}

void TFrmSearch::focusSearchBox() {
    edtSearch->setFocus();
    edtSearch->selectAll();
}

void TFrmSearch::ShowHit(int index) { practise(index, true); }

void TFrmSearch::btnPracticeClick() {
    QTreeWidgetItem* current = lvResult->currentItem();
    // With no row chosen, the first hit's subject is practised.
    const int index = current ? current->data(0, kHitRole).toInt() : 0;
    practise(index, false);
}
