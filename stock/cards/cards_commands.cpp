#include "stock/cards/cards_commands.h"

#include "shell/frm_anasayfa.h"

void createCardsWindows(Tfrmana &main)
{
    (void)main;
}
