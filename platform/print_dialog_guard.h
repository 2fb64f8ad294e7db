#pragma once

class QPrintDialog;

// Qt's print dialog opens the output file typed into it (to see that it can
// be written, and while it asks whether to replace it) before the program
// gets the printer back: were it a database file of this process, closing
// it would drop the connection's locks. Guarded, the dialog's "Yazdır" first
// asks the program's rule (protected_files.h) about that name, and refuses
// it without Qt's checks ever running; the dialog stays open for another.
namespace printdialogguard {

// Once per dialog, before it is shown; Qt's own dialogs (the preview's)
// are guarded by the application-wide hook of chooser_guard.h.
void guard(QPrintDialog *dialog);

} // namespace printdialogguard
