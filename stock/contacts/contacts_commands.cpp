#include "stock/contacts/contacts_commands.h"

#include "shell/frm_anasayfa.h"

void createContactsWindows(Tfrmana &main)
{
    (void)main;
}
