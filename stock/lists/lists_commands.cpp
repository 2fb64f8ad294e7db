#include "stock/lists/lists_commands.h"

#include "shell/frm_anasayfa.h"

void createListsWindows(Tfrmana &main)
{
    (void)main;
}
