/*
 * Turns a visitor filter into form state and back. Two choices are radio groups stored as "1", "2"
 * or "3", and the rest are plain texts stored under their own keys. OK collects everything into a
 * new CommInfo, emits it and then asks to be closed; Cancel asks only to be closed.
 */
#include "UIMonitorVisitorFilterWnd.h"
#include "ui_UIMonitorVisitorFilterWnd.h"

#include <QLineEdit>
#include <QRadioButton>

#include <utility>
#include <vector>

namespace {

// Radio buttons of a choice, in the order of their values "1", "2", "3".
using Choice = std::vector<QRadioButton*>;

// Checks the button for a stored value: "2" gives index 1, the second button. An empty,
// non-numeric or out-of-range value selects the first button. The list must not be empty, as at(0)
// would throw.
void Check(const Choice& buttons, const QString& value)
{
    const int at = value.toInt() - 1;
    // The length test admits single characters only, so "02" falls back to the first button
    // although it parses as 2.
    const bool known = value.size() == 1 && at >= 0 && at < int(buttons.size());
    buttons.at(known ? at : 0)->setChecked(true);
}

// The reverse of Check: the third button gives "3", and no checked button gives "1", the same
// default.
QString Checked(const Choice& buttons)
{
    for (size_t at = 0; at < buttons.size(); ++at) {
        if (buttons.at(at)->isChecked())
            return QString::number(at + 1);
    }
    return QStringLiteral("1");
}

} // namespace

UIMonitorVisitorFilterWnd::UIMonitorVisitorFilterWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIMonitorVisitorFilterWnd)
{
    ui->setupUi(this);
    connect(ui->m_okBtn, &QToolButton::clicked, this, &UIMonitorVisitorFilterWnd::R_OnOkClick);
    connect(ui->m_cancelBtn, &QToolButton::clicked, this, &UIMonitorVisitorFilterWnd::R_OnCancelClick);
}

UIMonitorVisitorFilterWnd::~UIMonitorVisitorFilterWnd()
{
    delete ui;
}

namespace {

// One table serves both filling and reading, so the keys cannot differ between the two directions.
std::vector<std::pair<const char*, QLineEdit*>> TextFields(Ui::UIMonitorVisitorFilterWnd* ui)
{
    return {{"area", ui->m_areaLineEdit},       {"firstUrl", ui->m_firstUrlLineEdit},
            {"lastUrl", ui->m_lastUrlLineEdit}, {"keyWord", ui->m_keyWordLineEdit},
            {"refUrl", ui->m_refurlLineEdit},   {"ip", ui->m_ipLineEdit}};
}

} // namespace

void UIMonitorVisitorFilterWnd::SetFilterInfo(bool isSave, CommInfo info)
{
    ui->m_checkBox->setChecked(isSave);
    // The button order defines the stored value, so it must stay the same here and in R_OnOkClick;
    // swapping two buttons in one place would change the meaning of saved filters.
    Check({ui->m_visitorTypeAllRBtn, ui->m_visitorTypeNewRBtn, ui->m_visitorTypeOldRBtn},
          info.GetValueByKey(QStringLiteral("visitorType")));
    Check({ui->m_deviceTypeAllRBtn, ui->m_deviceTypePcRBtn, ui->m_deviceTypePhoneRBtn},
          info.GetValueByKey(QStringLiteral("deviceType")));
    for (const auto& [key, edit] : TextFields(ui))
        edit->setText(info.GetValueByKey(QLatin1String(key)));
}

void UIMonitorVisitorFilterWnd::R_OnOkClick()
{
    CommInfo info;
    info.SetValueByKey(QStringLiteral("visitorType"),
                       Checked({ui->m_visitorTypeAllRBtn, ui->m_visitorTypeNewRBtn, ui->m_visitorTypeOldRBtn}));
    info.SetValueByKey(QStringLiteral("deviceType"),
                       Checked({ui->m_deviceTypeAllRBtn, ui->m_deviceTypePcRBtn, ui->m_deviceTypePhoneRBtn}));
    // Surrounding spaces are trimmed, so a box holding only blanks gives an empty condition.
    for (const auto& [key, edit] : TextFields(ui))
        info.SetValueByKey(QLatin1String(key), edit->text().trimmed());
    const bool isSave = ui->m_checkBox->isChecked();
    info.SetValueByKey(QStringLiteral("isSave"), isSave ? QStringLiteral("1") : QStringLiteral("0"));
    emit S_OnSettingMVFilter(isSave, info);
    emit S_Closed();
}

void UIMonitorVisitorFilterWnd::R_OnCancelClick()
{
    emit S_Closed();
}
