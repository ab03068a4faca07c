#pragma once
// The program's windows, made when the program starts and kept until it ends,
// and the wiring between them: the windows never reach each other, they ask by
// signals and this object answers. Every change a window makes to the bank is
// passed on to every open view through bankChanged.

#include <QObject>
#include <QPointer>

class QWidget;
class TFrmBankManager;
class TFrmBigPic;
class TFrmCollectData;
class TFrmMain;
class TFrmReadiness;
class TFrmStatEXamResult;
class TFrmStatPaper;
class TFrmStatTopic;
class TFrmWrongTest;
class TFrmWeakLaws;

class LawApp : public QObject {
    Q_OBJECT
public:
    // Makes the seven windows in order, the main window first.
    explicit LawApp(QObject* parent = nullptr);
    // Destroys them in the opposite order.
    ~LawApp() override;
    LawApp(const LawApp&) = delete;
    LawApp& operator=(const LawApp&) = delete;

    TFrmMain* mainWindow() const { return m_main; }
    TFrmStatPaper* statPaper() const { return m_statPaper; }
    TFrmCollectData* collectData() const { return m_collectData; }
    TFrmWrongTest* wrongTest() const { return m_wrongTest; }
    TFrmBigPic* bigPic() const { return m_bigPic; }
    TFrmStatTopic* statTopic() const { return m_statTopic; }
    TFrmStatEXamResult* examResults() const { return m_examResults; }

    // The main window to the front, out of the task bar if minimised, with a
    // question open in it above it (another start on the same bank asked).
    void bringForward();

    // 题库管理: made on first use as a window of the main window, then shown again.
    TFrmBankManager* openBankManager();
    // 备考评估: made on first use as a window of the main window, then shown again.
    TFrmReadiness* openReadiness();
    // 薄弱法律: made on first use as a window of the main window, then shown again.
    TFrmWeakLaws* openWeakLaws();

signals:
    // The bank was written by one of the windows.
    void bankChanged();

private:
    void wireMain();
    void wirePage(QWidget* page);
    void wireReview();
    void wireAuthoring();
    void showWrongBank(int subject);

    TFrmMain* m_main = nullptr;
    TFrmStatPaper* m_statPaper = nullptr;
    TFrmCollectData* m_collectData = nullptr;
    TFrmWrongTest* m_wrongTest = nullptr;
    TFrmBigPic* m_bigPic = nullptr;
    TFrmStatTopic* m_statTopic = nullptr;
    TFrmStatEXamResult* m_examResults = nullptr;
    // A child of the main window: gone with it.
    QPointer<TFrmBankManager> m_bankManager;
    QPointer<TFrmReadiness> m_readiness;
    QPointer<TFrmWeakLaws> m_weakLaws;
};
