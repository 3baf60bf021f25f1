/*
 * Copies the sans family into the standard font of the global web settings.
 */
#include "UIPageFonts.h"

#include <QWebSettings>

void UIPageFonts::UseSans()
{
    QWebSettings* settings = QWebSettings::globalSettings();
    settings->setFontFamily(QWebSettings::StandardFont, settings->fontFamily(QWebSettings::SansSerifFont));
}
