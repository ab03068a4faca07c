// The search window, opened with Ctrl+F: one per main window, kept between uses.
#include "main/MainFrm.h"
#include "main/SearchFrm.h"


TFrmSearch* TFrmMain::OpenSearch() {
    auto* w = findChild<TFrmSearch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new TFrmSearch(this);
        connect(w, &TFrmSearch::practiceRequested, this, [this](const Paper& paper, const QString& caption, int first) {
            if (!BeginPracticeWith(paper, caption))
                return;
            if (first >= 0)
                SelectNumber(first + 1);
            activateWindow();
        });
    }
    w->show();
    w->raise();
    w->activateWindow();
    w->focusSearchBox();
    return w;
}
