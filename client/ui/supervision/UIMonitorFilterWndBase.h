#pragma once

#include "CommInfo.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

// What the supervisor's filter windows share: "记住筛选", the text
// conditions read trimmed, "isSave" in the emitted filter, and closing on
// either button. A window keeps nothing; its page stores and applies what
// it emits.
class UIMonitorFilterWndBase : public QWidget
{
    Q_OBJECT

public:
    void SetFilterInfo(bool isSave, CommInfo info);

signals:
    void S_Closed();

protected:
    // Filter keys and the line edits that hold their texts.
    using TextFields = std::vector<std::pair<QString, QLineEdit*>>;

    explicit UIMonitorFilterWndBase(QWidget* parent);

    // Call once the form is set up.
    void Bind(QAbstractButton* ok, QAbstractButton* cancel, QCheckBox* saveBox, TextFields fields);

    // The conditions other than the texts, shown before and read before them.
    virtual void ShowChoices(const CommInfo& info);
    virtual void ReadChoices(CommInfo& info) const;
    // Emits the window's own filter signal.
    virtual void AnnounceFilter(bool isSave, const CommInfo& info) = 0;

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    QCheckBox* m_saveBox = nullptr;
    TextFields m_fields;
};
