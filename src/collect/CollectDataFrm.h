#pragma once
#include <QWidget>

// The authoring window that fills the question bank.
class TFrmCollectData : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCollectData(QWidget* parent = nullptr);
};
