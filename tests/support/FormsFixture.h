#pragma once
// Makes the program's application object (and with it its seven windows) for one
// test and destroys it after. Tests reach the windows through the fixture that is
// alive (the innermost one when fixtures nest), and the controls of a window by
// their object names.
#include "main/LawApp.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

#include <memory>

class FormsFixture {
public:
    FormsFixture() : m_app(new LawApp), m_outer(s_current) { s_current = this; }
    ~FormsFixture() {
        s_current = m_outer;
        delete m_app;
    }
    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    LawApp& app() const { return *m_app; }
    static FormsFixture& current() {
        if (!s_current)
            qFatal("no FormsFixture is alive");
        return *s_current;
    }

private:
    LawApp* m_app;
    FormsFixture* m_outer;
    static inline FormsFixture* s_current = nullptr;
};

inline LawApp& theApp() { return FormsFixture::current().app(); }
inline TFrmMain* mainWindow() { return theApp().mainWindow(); }
inline TFrmStatPaper* statPaperWindow() { return theApp().statPaper(); }
inline TFrmCollectData* collectWindow() { return theApp().collectData(); }
inline TFrmWrongTest* wrongTestWindow() { return theApp().wrongTest(); }
inline TFrmBigPic* bigPicWindow() { return theApp().bigPic(); }
inline TFrmStatTopic* statTopicWindow() { return theApp().statTopic(); }
inline TFrmStatEXamResult* examResultWindow() { return theApp().examResults(); }

// The control of a window (or of any widget) with that object name; a missing
// control ends the test run, naming it.
template <typename T> T* control(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s of type %s in %s", name, T::staticMetaObject.className(),
               qPrintable(window->objectName()));
    return found;
}
template <typename T, typename W> T* control(const std::unique_ptr<W>& window, const char* name) {
    return control<T>(window.get(), name);
}
