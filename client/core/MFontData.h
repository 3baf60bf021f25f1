#pragma once

#include "MBaseData.h"

#include <QColor>
#include <QFont>

// A chat font and colour for one side's messages (type 1 the agent, 2 the
// visitor).
class MFontData : public MBaseData
{
    Q_OBJECT
public:
    MFontData();
    MFontData(const MFontData& other);
    ~MFontData() override;

    QFont GetFont() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    QColor GetColor() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }
    int GetFontType() const { return m_fontType; }
    void SetFontType(int type) { m_fontType = type; }

    // Each changes the stored font in place, keeping its other attributes.
    void SetFamily(const QString& family) { m_font.setFamily(family); }
    void SetPointSize(int size) { m_font.setPointSize(size); }
    void SetBold(bool on) { m_font.setBold(on); }
    void SetItalic(bool on) { m_font.setItalic(on); }
    void SetUnderline(bool on) { m_font.setUnderline(on); }

private:
    QFont m_font;
    QColor m_color;
    int m_fontType = 0;
};
