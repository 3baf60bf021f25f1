/*
 * Edits the visitor table's filter, a CommInfo made of text conditions and two radio choices. The
 * base gets the buttons and the key of each line edit through Bind. ShowChoices and ReadChoices
 * turn the radio groups from and into "1" to "3", and the finished filter leaves through
 * S_OnSettingMVFilter.
 */
#include "UIMonitorVisitorFilterWnd.h"
#include "ui_UIMonitorVisitorFilterWnd.h"

#include <vector>

namespace {

// Radio buttons of a choice, in the order of their values "1", "2", "3".
using Choice = std::vector<QRadioButton*>;

// A value that is not exactly one digit within the group falls back to the first button. With
// three buttons "3" checks index 2, while "", "4" and "03" all check index 0.
void Check(const Choice& buttons, const QString& value)
{
    const int at = value.toInt() - 1;
    const bool known = value.size() == 1 && at >= 0 && at < int(buttons.size());
    buttons.at(known ? at : 0)->setChecked(true);
}

// The inverse of Check: index 1 gives "2", and a group with nothing checked reads as "1".
QString Checked(const Choice& buttons)
{
    for (size_t at = 0; at < buttons.size(); ++at) {
        if (buttons.at(at)->isChecked())
            return QString::number(at + 1);
    }
    return QStringLiteral("1");
}

Choice VisitorTypes(Ui::UIMonitorVisitorFilterWnd* ui)
{
    return {ui->m_visitorTypeAllRBtn, ui->m_visitorTypeNewRBtn, ui->m_visitorTypeOldRBtn};
}

Choice DeviceTypes(Ui::UIMonitorVisitorFilterWnd* ui)
{
    return {ui->m_deviceTypeAllRBtn, ui->m_deviceTypePcRBtn, ui->m_deviceTypePhoneRBtn};
}

} // namespace

UIMonitorVisitorFilterWnd::UIMonitorVisitorFilterWnd(QWidget* parent)
    : UIMonitorFilterWndBase(parent)
    , ui(new Ui::UIMonitorVisitorFilterWnd)
{
    ui->setupUi(this);
    // The line edits exist only after setupUi, so Bind must follow it.
    Bind(ui->m_okBtn, ui->m_cancelBtn, ui->m_checkBox,
         {{QStringLiteral("area"), ui->m_areaLineEdit},
          {QStringLiteral("firstUrl"), ui->m_firstUrlLineEdit},
          {QStringLiteral("lastUrl"), ui->m_lastUrlLineEdit},
          {QStringLiteral("keyWord"), ui->m_keyWordLineEdit},
          {QStringLiteral("refUrl"), ui->m_refurlLineEdit},
          {QStringLiteral("ip"), ui->m_ipLineEdit}});
}

UIMonitorVisitorFilterWnd::~UIMonitorVisitorFilterWnd()
{
    delete ui;
}

void UIMonitorVisitorFilterWnd::ShowChoices(const CommInfo& info)
{
    Check(VisitorTypes(ui), info.GetValueByKey(QStringLiteral("visitorType")));
    Check(DeviceTypes(ui), info.GetValueByKey(QStringLiteral("deviceType")));
}

void UIMonitorVisitorFilterWnd::ReadChoices(CommInfo& info) const
{
    info.SetValueByKey(QStringLiteral("visitorType"), Checked(VisitorTypes(ui)));
    info.SetValueByKey(QStringLiteral("deviceType"), Checked(DeviceTypes(ui)));
}

void UIMonitorVisitorFilterWnd::AnnounceFilter(bool isSave, const CommInfo& info)
{
    emit S_OnSettingMVFilter(isSave, info);
}
