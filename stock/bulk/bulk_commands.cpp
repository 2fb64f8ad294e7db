#include "stock/bulk/bulk_commands.h"

#include "shell/frm_anasayfa.h"

void createBulkWindows(Tfrmana &main)
{
    (void)main;
}
