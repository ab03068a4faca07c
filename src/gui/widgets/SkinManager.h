#pragma once
// The skin engine: ten built-in skins by name. Setting the active skin restyles
// every window of the program at once (application palette and style sheet).

#include <QObject>
#include <QStringList>

class TSkinManager : public QObject {
    Q_OBJECT
public:
    explicit TSkinManager(QObject* parent = nullptr);

    static const QStringList& SkinNames(); // "TheFrog (internal)" … "Cold (internal)"
    QString SkinName() const { return m_skin; }
    // Unknown names are ignored.
    void SetSkinName(const QString& name);

signals:
    void skinChanged(const QString& name);

private:
    QString m_skin;
};
