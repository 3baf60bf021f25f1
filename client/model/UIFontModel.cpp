/*
 * Builds one font record for visitor text and one for user text from the personal configuration
 * and hands both to observers. InitFont can run again: it then replaces both records and retires
 * the earlier pair.
 */
#include "UIFontModel.h"
#include "ObserverCommands.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "MFontData.h"

namespace {

MFontData* NewFont(const QFont& font, const QString& colorName, int fontType)
{
    auto* record = new MFontData;
    record->SetFont(font);
    QColor color;
    color.setNamedColor(colorName);
    record->SetColor(color);
    record->SetFontType(fontType);
    return record;
}

} // namespace

UIFontModel::UIFontModel() = default;

UIFontModel::~UIFontModel()
{
    delete m_visitorFont;
    delete m_userFont;
}

void UIFontModel::Init()
{
}

void UIFontModel::InitFont()
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    MFontData* oldVisitor = m_visitorFont;
    MFontData* oldUser = m_userFont;
    m_visitorFont = NewFont(config->GetVisitorFontStyle(), config->GetVisitorColor(), 2);
    m_userFont = NewFont(config->GetUserFontStyle(), config->GetUserColor(), 1);
    // Both fields already hold the new records when observers are told; the font type, 2 for the
    // visitor and 1 for the user, tells the two notices apart.
    NotifyObject(ObserverCmd::InitFont, m_visitorFont);
    NotifyObject(ObserverCmd::InitFont, m_userFont);
    // The bars keep copies; a record from an earlier login is no one's now.
    if (oldVisitor)
        oldVisitor->deleteLater();
    if (oldUser)
        oldUser->deleteLater();
}
