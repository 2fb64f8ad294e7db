#include "stock/browser/browser_commands.h"

#include "shell/frm_anasayfa.h"

void createBrowserWindows(Tfrmana &main)
{
    (void)main;
}
