#include "stock/import/import_commands.h"

#include "shell/frm_anasayfa.h"

void createImportWindows(Tfrmana &main)
{
    (void)main;
}
