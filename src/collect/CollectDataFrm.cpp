/*
 * Creates the collection window and sets only its title.
 */
#include "CollectDataFrm.h"

TFrmCollectData::TFrmCollectData(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("试题采集模块"));
}
