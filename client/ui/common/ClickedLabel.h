#pragma once

#include <QLabel>

// A label that looks like a link and reports its trimmed address on a left
// click. An address wider than the label shows cut with "…"; the tool tip
// holds all of it.
class ClickedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickedLabel(QWidget* parent = nullptr);

    void SetSelected(bool selected);
    // The address shown (as plain text) and reported.
    void SetLink(const QString& link);
    QString Link() const { return m_link; }

signals:
    void S_OnClicked(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUnderline(bool on);
    void ShowElided();

    QString m_link;
    bool m_selected = false;
};
