/*
 * Draws a palette button through a style sheet rebuilt whenever its index or check mark is set,
 * and passes clicks on with the index and colour. Indexes count from 1, so index 1 reads table
 * entry 0 and index 24 entry 23. Until SetColorIndex is called the index is -1 and the colour
 * empty.
 */
#include "UI_SummaryTag_PushButton.h"

namespace {

const char* const kPalette[] = {
    "#ff761f", "#ffc158", "#60e27e", "#32e2d0", "#ff6b6b", "#ff9ff3", "#1bd1a1", "#b5bec8",
    "#fc0039", "#ff6caa", "#c48ff9", "#58befc", "#8567c4", "#c05e7d", "#5fdffa", "#8395a7",
    "#01a3a4", "#2e86de", "#341e97", "#54a0ff", "#01bdd3", "#5f27cd", "#6467cd", "#222f3e",
};
const int kPaletteSize = int(sizeof(kPalette) / sizeof(kPalette[0]));

} // namespace

QString UI_SummaryTag_PushButton::PaletteColor(int index)
{
    return index >= 1 && index <= kPaletteSize ? QString::fromLatin1(kPalette[index - 1]) : QString();
}

UI_SummaryTag_PushButton::UI_SummaryTag_PushButton(QWidget* parent)
    : QPushButton(parent)
{
    for (int i = 1; i <= kPaletteSize; ++i)
        m_colorMap.insert(i, PaletteColor(i));
    connect(this, &QPushButton::clicked, this, &UI_SummaryTag_PushButton::Slot_Clicked);
}

QString UI_SummaryTag_PushButton::DiscStyle(bool selected) const
{
    const QString mark = selected ? QStringLiteral("image: url(:/Resources/Image/SummaryTag_CheckColorBtn.png);")
                                  : QString();
    // A radius of 13px gives a full disc on a button of 26 by 26 pixels.
    return QStringLiteral("QPushButton{border-radius:13px;background-color: ") + m_colorMap.value(m_index)
        + QLatin1Char(';') + mark + QLatin1Char('}');
}

void UI_SummaryTag_PushButton::SetColorIndex(int index)
{
    m_index = index;
    setStyleSheet(DiscStyle(false));
}

void UI_SummaryTag_PushButton::SetSelectedMark(int index, bool selected)
{
    // Other indexes are ignored, so one call can go to a whole group of buttons and restyle only
    // the match.
    if (index != m_index)
        return;
    setStyleSheet(DiscStyle(selected));
}

void UI_SummaryTag_PushButton::Slot_Clicked()
{
    emit Signal_Clicked(m_index, m_colorMap.value(m_index));
}
