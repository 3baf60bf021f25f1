#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

// A picture of an open-chat row (its state, its chat's source), drawn over
// the whole label as a border image of a style sheet would be. A row's
// pictures change at a chat's first line and end: a sheet for each state
// styled the label again every time.
class UIChatRowPicture : public QLabel
{
    Q_OBJECT
public:
    explicit UIChatRowPicture(QWidget* parent = nullptr);

    // A picture of the client's images by name ("a_portrait"); empty draws none.
    void SetPicture(const QString& name);
    QString Picture() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QPixmap m_pixmap;
};
