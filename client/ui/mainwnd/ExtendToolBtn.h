#pragma once

#include <QToolButton>

// An extension button of the main window; reports its key when clicked.
class ExtendToolBtn : public QToolButton
{
    Q_OBJECT
public:
    ExtendToolBtn();

    void SetKey(const QString& key);
    QString GetKey() const;

signals:
    void S_OnExtendClicked(QString key);

public slots:
    void R_OnClicked();

private:
    QString m_key;
};
