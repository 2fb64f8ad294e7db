#include "stock/stock_windows.h"

#include "shell/frm_anasayfa.h"

void createStockWindows(Tfrmana &main)
{
    (void)main;
}
