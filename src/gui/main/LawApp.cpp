/*
 * Owns the program's seven main windows, builds them and connects their signals to one another.
 * Subject pages lead to practice in the main window, statistics pages open the statistics windows,
 * and practice from the wrong bank or the weak laws window also goes to the main window. The
 * authoring windows' bankChanged is relayed to every window that lists bank contents. The
 * readiness, bank manager and weak laws windows are made on first request with the main window as
 * parent and reused afterwards. wirePage runs for each page the main window reports through
 * pageCreated.
 */
#include "main/LawApp.h"

#include "main/BigPicFrm.h"
#include "main/KmFrame.h"
#include "main/MainFrm.h"
#include "authoring/BankManagerFrm.h"
#include "authoring/CollectDataFrm.h"
#include "review/ReadinessFrm.h"
#include "review/SkinFrame.h"
#include "review/StatEXamResultFrm.h"
#include "review/StatFrame.h"
#include "review/StatPaperFrm.h"
#include "review/StatTopicFrm.h"
#include "review/WeakLawsFrm.h"
#include "review/WrongTestFrm.h"
#include "widgets/Dialogs.h"
#include "bank/BankSchema.h"

#include <QApplication>

#include <memory>

namespace {
// A window that is already open is only brought to the front: showing it again
// would not rebuild it anyway, and the user keeps what it shows.
void bringToFront(QWidget* window) {
    window->raise();
    window->activateWindow();
}

// A window that is already open is not shown again, so it keeps its position and contents.
void showModeless(QWidget* window) {
    if (!window->isVisible())
        window->show();
    bringToFront(window);
}
} // namespace

LawApp::LawApp(QObject* parent) : QObject(parent) {
    // Made one by one so that a window that fails to build leaves none behind.
    auto main = std::make_unique<TFrmMain>();
    auto statPaper = std::make_unique<TFrmStatPaper>();
    auto collectData = std::make_unique<TFrmCollectData>();
    auto wrongTest = std::make_unique<TFrmWrongTest>();
    auto bigPic = std::make_unique<TFrmBigPic>();
    auto statTopic = std::make_unique<TFrmStatTopic>();
    auto examResults = std::make_unique<TFrmStatEXamResult>();
    // Ownership passes to the raw members only after all seven windows exist; the destructor
    // deletes them.
    m_main = main.release();
    m_statPaper = statPaper.release();
    m_collectData = collectData.release();
    m_wrongTest = wrongTest.release();
    m_bigPic = bigPic.release();
    m_statTopic = statTopic.release();
    m_examResults = examResults.release();
    // Wiring comes last because the connections join several windows to one another.
    wireMain();
    wireReview();
    wireAuthoring();
}

// The windows are deleted in the reverse order of creation. The lazily made windows are children
// of m_main and go with it.
LawApp::~LawApp() {
    delete m_examResults;
    delete m_statTopic;
    delete m_bigPic;
    delete m_wrongTest;
    delete m_collectData;
    delete m_statPaper;
    delete m_main;
}

void LawApp::wireMain() {
    connect(m_main, &TFrmMain::pageCreated, this, &LawApp::wirePage);
    connect(m_main, &TFrmMain::collectionRequested, this, [this] { showModeless(m_collectData); });
    connect(m_main, &TFrmMain::bankManagerRequested, this, [this] { Guarded([this] { openBankManager(); }); });
    // The picture and the point to centre on are passed straight to the picture window.
    connect(m_main, &TFrmMain::pictureRequested, m_bigPic, &TFrmBigPic::ShowPicture);
    connect(this, &LawApp::bankChanged, m_main, [this] { Guarded([this] { m_main->refreshFromBank(); }); });
}

void LawApp::wirePage(QWidget* page) {
    if (auto* subjectPage = qobject_cast<TFrameKm*>(page)) {
        connect(subjectPage, &TFrameKm::practiceRequested, m_main, [this](int subject, const QString& title) {
            m_main->BeginPractice(subject, PaperSelector::Normal, title);
        });
        connect(subjectPage, &TFrameKm::paperPracticeRequested, m_main,
                [this](const Paper& paper, const QString& caption) { m_main->BeginPracticeWith(paper, caption); });
        connect(subjectPage, &TFrameKm::wrongBankRequested, this, &LawApp::showWrongBank);
    } else if (auto* stat = qobject_cast<TFrameStat*>(page)) {
        connect(stat, &TFrameStat::windowRequested, this, [this](TFrameStat::Window window) {
            switch (window) {
            case TFrameStat::Window::ExamResults:
                showModeless(m_examResults);
                break;
            case TFrameStat::Window::Papers:
                // The papers window is maximised over the main window only when it is first shown;
                // when it is already open it is just raised.
                if (!m_statPaper->isVisible())
                    m_statPaper->ShowMaximisedOver(m_main);
                bringToFront(m_statPaper);
                break;
            case TFrameStat::Window::Questions:
                showModeless(m_statTopic);
                break;
            case TFrameStat::Window::Readiness:
                openReadiness();
                break;
            case TFrameStat::Window::WeakLaws:
                Guarded([this] { openWeakLaws(); });
                break;
            }
        });
    } else if (auto* skin = qobject_cast<TFrameSkin*>(page)) {
        connect(skin, &TFrameSkin::skinChosen, m_main, &TFrmMain::ApplySkin);
    }
}

void LawApp::showWrongBank(int subject) {
    // Only a practice started there changes the sitting on the sheet.
    m_wrongTest->setSubject(subject);
    m_wrongTest->setWindowTitle(QStringLiteral("《") + BankSchema::SubjectName(subject) + QStringLiteral("》错题库"));
    // The wrong bank opens modally, so this call returns only after it is closed.
    m_wrongTest->exec();
}

void LawApp::wireReview() {
    // If the main window refuses to start the practice, the wrong bank stays open. first is a
    // zero-based question index and SelectNumber takes a one-based number, so 0 selects number 1;
    // a negative value selects nothing.
    connect(m_wrongTest, &TFrmWrongTest::practiceRequested, m_main, [this](const Paper& paper, int first) {
        if (!m_main->BeginPracticeWith(paper, TFrmWrongTest::PracticeCaption()))
            return;
        if (first >= 0)
            m_main->SelectNumber(first + 1);
        m_wrongTest->close();
    });
    connect(m_wrongTest, &TFrmWrongTest::wrongBankPracticeRequested, m_main, [this](int subject) {
        if (m_main->BeginPractice(subject, PaperSelector::WrongBank, TFrmWrongTest::PracticeCaption()))
            m_wrongTest->close();
    });
}

void LawApp::wireAuthoring() {
    // A change made in the collection window is re-emitted to every listener, the collection
    // window's own paper list included.
    connect(m_collectData, &TFrmCollectData::bankChanged, this, &LawApp::bankChanged);
    connect(this, &LawApp::bankChanged, m_collectData, [this] { Guarded([this] { m_collectData->FillPaperList(); }); });
}

void LawApp::bringForward() {
    // Only the minimised flag is cleared, so a maximised main window comes back maximised.
    if (m_main->isMinimized())
        m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    if (!m_main->isVisible())
        m_main->show();
    bringToFront(m_main);
    // A modal dialog open over the main window is raised after it, so it does not end up hidden
    // behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        bringToFront(modal);
}

TFrmReadiness* LawApp::openReadiness() {
    if (!m_readiness)
        m_readiness = new TFrmReadiness(m_main);
    showModeless(m_readiness);
    return m_readiness;
}

TFrmBankManager* LawApp::openBankManager() {
    if (!m_bankManager) {
        m_bankManager = new TFrmBankManager(m_main);
        // The bank manager's changes reach every listener through LawApp, and the rows it sends go
        // to the collection window.
        connect(m_bankManager, &TFrmBankManager::bankChanged, this, &LawApp::bankChanged);
        connect(m_bankManager, &TFrmBankManager::rowsSent, m_collectData, &TFrmCollectData::TakeRows);
    }
    m_bankManager->Open();
    return m_bankManager;
}

TFrmWeakLaws* LawApp::openWeakLaws() {
    if (!m_weakLaws) {
        m_weakLaws = new TFrmWeakLaws(m_main);
        connect(m_weakLaws, &TFrmWeakLaws::practiceRequested, m_main, [this](const Paper& paper, const QString& caption) {
            if (m_main->BeginPracticeWith(paper, caption))
                m_weakLaws->close();
        });
        // Text changed while it is open: the lists follow.
        connect(this, &LawApp::bankChanged, m_weakLaws, [this] {
            // A weak laws window that is not visible is not refreshed.
            if (m_weakLaws->isVisible())
                Guarded([this] { m_weakLaws->ShowLaws(); });
        });
    }
    showModeless(m_weakLaws);
    return m_weakLaws;
}
