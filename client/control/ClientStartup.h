#pragma once

#include <QTime>

class QApplication;

// The process-wide set-up that main does before the framework starts.
namespace ClientStartup {

// Small freed blocks are merged as they are freed, not many at once later.
void FreeSmallBlocksAtOnce();
// UTF-8 for the locale codec, so 8-bit text and the translations agree.
void SetupCodecs();
// Milliseconds of the time plus 1000 times its seconds.
unsigned int RandomSeed(const QTime& now);
// Qt's own texts in Chinese; a translation that does not load is ignored.
void InstallTranslator(QApplication* app);
// Grey tooltips with black text.
void SetupToolTipPalette();
// Screens narrower than 2000 pixels get a 12-pixel font for tooltips and the
// whole application; wider ones keep Qt's.
bool NeedsSmallFont(int screenWidth);
void ApplyScreenFont(int screenWidth);
// The screen's font (0: no screen); the pages get the sans family from
// their engine when it is installed.
void SetupFonts(int screenWidth);
// Windows are painted by the raster engine only, so showing the first one
// does not load the display's GL driver.
void UseRasterWindows();
// Names the local time zone in TZ when nothing does, so the C library reads
// its file once instead of checking it on every local time the client reads.
void PinTimeZone();
// Sets up the accessibility bridge before any window is built.
void StartAccessibility();
// The client's own end (ClientExit) ends the application's event loop with
// its code.
void EndWithTheClientsCode(QApplication* app);
// SIGTERM, SIGINT and SIGHUP take the agent's own way out (exit code 0).
void EndOnTerminationSignals();

// Everything main does once the application object exists, up to and
// including the event loop; answers the process's exit code.
int Run(QApplication* app);

} // namespace ClientStartup
