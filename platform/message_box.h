#pragma once

// Message requests become real message boxes (both programs and the window
// tests call this once the application object exists).
namespace msg {
void useMessageBoxes();
}
