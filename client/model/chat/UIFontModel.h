#pragma once

#include "UIRelayModelBase.h"
#include "UISingleton.h"

class MFontData;

// Hands the font bars the agent's two chat fonts as stored in the agent's
// settings: the visitor's (type 2) and the agent's own (type 1).
class UIFontModel : public UIRelayModelBase, public UISingleton<UIFontModel>
{
    Q_OBJECT

public:
    UIFontModel();
    ~UIFontModel() override;

    void Init();
    // Reads both fonts and tells the observers "INITFONT", the visitor's first.
    void InitFont();

    MFontData* GetVisitorFont() const { return m_visitorFont; }
    MFontData* GetUserFont() const { return m_userFont; }

private:
    MFontData* m_visitorFont = nullptr;
    MFontData* m_userFont = nullptr;
};
