/*
 * Adds a record to the used-chord list unless an equal one is already there.
 */
#include "chords/uListeAccordsImpression.h"

#include "chords/uDiagrammeAccord.h"

bool cListeAccordsUtilises::AjouterSansDouble(const rDiagramme &d)
{
    for (const rDiagramme &x : Accords)
        if (MemeAccordUtilise(x, d))
            return false;
    return Ajouter(d);
}
