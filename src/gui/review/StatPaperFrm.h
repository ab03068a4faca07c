#pragma once
#include <QWidget>

class TStringGrid;

// Real and mock papers of every subject, one column each.
class TFrmStatPaper : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatPaper(QWidget* parent = nullptr);

    // Rebuilds the lists; after a failed query only the headers stay and the error is rethrown.
    void FormShow();
    // Opens the window maximised; its restored size sits centred on owner.
    void ShowMaximisedOver(const QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowHeaders();
    void ShowPapers();

private:
    // ---- controls (reached from outside by their object names) ----
    TStringGrid* sg;
};
