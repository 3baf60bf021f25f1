#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The source picture of an edition-4 chat row, drawn over the whole widget
// as a border image would be. A row taking a new chat sets another picture:
// by a style sheet that styled the picture and its markers again, the
// costliest part of filling a row.
class UIWSRowPicture : public QWidget
{
    Q_OBJECT
public:
    explicit UIWSRowPicture(QWidget* parent = nullptr);

    // A resource path (":/Resources/…png"); empty draws nothing.
    void SetPicture(const QString& path);
    QString Picture() const { return m_path; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QPixmap m_pixmap;
};
