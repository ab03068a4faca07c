#pragma once
// A picture control: holds a decoded image, draws it stretched or at natural size,
// and reports clicks.

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }
    void Clear();
    // No picture, a short notice in its place.
    void SetNotice(const QString& text);
    const QString& Notice() const { return m_notice; }
    // Stretched fills the control whatever the proportions; otherwise natural size.
    void SetStretch(bool on);
    void SetCenter(bool on);

signals:
    // A left click released inside the control.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QString m_notice;
    bool m_stretch = false;
    bool m_center = false;
};
