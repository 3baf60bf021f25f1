#pragma once

#include <QLabel>

// One cell of the emoticon picker: plays its emoticon and reports its key
// when released under the mouse.
class FaceLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FaceLabel(QWidget* parent = nullptr);

    void SetTagName(const QString& tagName) { m_tagName = tagName; }
    QString TagName() const { return m_tagName; }
    bool IsHovered() const { return m_hovered; }

signals:
    void SelectFace(QString tagName);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_tagName;
    bool m_hovered = false;
};
