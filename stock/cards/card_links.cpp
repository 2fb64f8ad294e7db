#include "stock/cards/card_links.h"

// One set of links for the whole run, made on first use.
CardEditorLinks &cardEditorLinks()
{
    static CardEditorLinks links;
    return links;
}
