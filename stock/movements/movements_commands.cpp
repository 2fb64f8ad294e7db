#include "stock/movements/movements_commands.h"

#include "shell/frm_anasayfa.h"

void createMovementsWindows(Tfrmana &main)
{
    (void)main;
}
