// The search window, opened with Ctrl+F: one per main window, kept between uses.
#include "main/MainFrm.h"
#include "main/SearchFrm.h"

#include <QLineEdit>

TFrmSearch* TFrmMain::OpenSearch() {
    auto* w = findChild<TFrmSearch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!w)
        w = new TFrmSearch(this);
    w->show();
    w->raise();
    w->activateWindow();
    w->edtSearch->setFocus();
    w->edtSearch->selectAll();
    return w;
}
