#pragma once
#include <QString>

// What both programs do around their application object.
namespace appstart {

// False (after a clear line on the error stream) when there is no display
// to show windows on; call before the application object exists.
bool displayAvailable(const QString &programName);

// After the application object exists: the C library's numeric locale back
// to "C" (libraries that write file formats must never write "12,5"), Qt's
// own dialogs in Turkish, real message boxes, no file chooser that reads
// the database's files (platform/chooser_guard.h), and every window opening
// inside the screen (platform/window_opening.h).
void prepare();

// What a killed run left behind: copies of the shared settings file from an
// interrupted write, and the temporary files and folders of removeRunLeftovers.
void removeLeftovers(const QString &settingsFile);

} // namespace appstart
